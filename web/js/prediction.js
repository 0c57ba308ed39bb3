// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// The teacher's question over a student's board: its text, and its answers to
// choose with one tap (or the keys), or a number to set on a slider with its
// value shown. The student may change the answer until the teacher closes the
// question; the chosen one is the class's, as the link last heard it.

export class PredictionPanel {
    #questions;
    #panel;
    #text;
    #choices;
    #number;
    #range;
    #value;
    #asked = null; // the question shown now

    // questions: the layout's; onAnswer(answer) hears the student's choice.
    constructor(questions, panel, onAnswer) {
        this.#questions = questions;
        this.#panel = panel;
        this.#text = panel.querySelector('#predictionText');
        this.#choices = panel.querySelector('#predictionChoices');
        this.#number = panel.querySelector('#predictionNumber');
        this.#range = panel.querySelector('#predictionRange');
        this.#value = panel.querySelector('#predictionValue');
        this.#range.addEventListener('input', () => { this.#value.textContent = this.#range.value; });
        this.#range.addEventListener('change', () => onAnswer(Number(this.#range.value)));
        this.#choices.addEventListener('click', (event) => {
            const button = event.target.closest('button');
            if (button) onAnswer(Number(button.dataset.answer));
        });
        // The arrows go from answer to answer and choose it, as in any group of radio buttons.
        this.#choices.addEventListener('keydown', (event) => {
            const by = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
            const buttons = [...this.#choices.children];
            const at = buttons.indexOf(document.activeElement);
            if (by === undefined || at < 0) return;
            event.preventDefault();
            const next = buttons[(at + by + buttons.length) % buttons.length];
            next.focus();
            onAnswer(Number(next.dataset.answer));
        });
    }

    // The lesson as the link last heard it: { question, answer }, each null for none.
    show({ question, answer }) {
        this.#panel.hidden = question === null;
        if (question === null) {
            this.#asked = null;
            return;
        }
        const q = this.#questions[question];
        if (this.#asked !== question) {
            this.#asked = question;
            this.#text.textContent = q.text;
            this.#choices.replaceChildren(...q.options.map((option, i) => {
                const button = Object.assign(document.createElement('button'), { type: 'button', textContent: option });
                button.dataset.answer = String(i);
                button.setAttribute('role', 'radio');
                return button;
            }));
            this.#choices.hidden = q.options.length === 0;
            this.#number.hidden = q.options.length > 0;
            Object.assign(this.#range, { min: '0', max: String(q.most), value: String(answer ?? Math.round(q.most / 2)) });
            this.#value.textContent = this.#range.value;
            // The keys go to the question at once: a student with a keyboard or a screen reader answers it there.
            (q.options.length > 0 ? this.#choices.firstElementChild : this.#range)?.focus();
        }
        for (const button of this.#choices.children) {
            button.setAttribute('aria-checked', String(Number(button.dataset.answer) === answer));
        }
        if (answer !== null && q.options.length === 0 && document.activeElement !== this.#range) {
            this.#range.value = String(answer);
            this.#value.textContent = this.#range.value;
        }
    }
}
