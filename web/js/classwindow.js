// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// A student's window of the class: the class's ratios and the funnel of its
// experiments, drawn by the module from what its link to the class knows, the
// student's own experiments marked as the board has them now. It shows what
// the server last sent while the teacher shows the class (kept as it was while
// the page is offline), and says so when the teacher does not.

import { ClassCanvas, kindChoice } from './classcanvas.js';
import { closeButton } from './parts.js';

export class ClassWindow {
    #window;
    #link;
    #layout;
    #kind = 0; // whose share the funnel shows: draws, wins alone, losses alone
    #graph;
    #funnel;
    #predictions;
    #note;

    constructor(module, layout, kinds, families, desktop, link) {
        this.#link = link;
        this.#layout = layout;
        this.#window = desktop.open({
            id: 'classWindow', caption: layout.caption, client: layout.client, sheet: 'fitted',
            onClose: () => this.close(), onRescale: () => this.#redraw(),
        });
        const bar = document.createElement('div');
        bar.className = 'kinds';
        bar.setAttribute('aria-label', layout.funnel);
        kindChoice(bar, kinds, this.#kind, (kind) => {
            this.#kind = kind;
            this.#funnel.redraw();
            this.#speak();
        });
        this.#note = document.createElement('p');
        this.#note.className = 'note';
        this.#note.setAttribute('role', 'status');
        const box = (name) => {
            const element = document.createElement('div');
            element.className = `plot ${name}`;
            return element;
        };
        const [graphBox, predictionsBox, funnelBox] = [box('graph'), box('predictions'), box('funnel')];
        this.#window.client.classList.add('class-client');
        this.#window.client.append(bar, closeButton('classWindow', layout.close, () => this.close()), this.#note, graphBox,
            predictionsBox, funnelBox);
        this.#graph = new ClassCanvas(graphBox, families, (w, h) => module.studentGraph(w, h));
        this.#graph.canvas.setAttribute('aria-label', layout.graph);
        this.#funnel = new ClassCanvas(funnelBox, families, (w, h) => module.studentFunnel(this.#kind, w, h));
        // What the class predicted beside its result, when the teacher has asked.
        this.#predictions = new ClassCanvas(predictionsBox, families, (w, h) => module.studentPredictions(w, h));
        link.watch(() => this.#show());
        this.#show();
    }

    get window() { return this.#window; }

    close() {
        this.#link.watch(null);
        this.#window.close();
    }

    // The class as the link knows it, or what the teacher has not shown yet.
    #show() {
        const { revealed } = this.#link;
        this.#note.textContent = revealed === false ? this.#layout.notRevealed : '';
        this.#window.client.dataset.revealed = String(revealed === true);
        if (revealed) this.#redraw();
    }

    #redraw() {
        this.#window.client.dataset.predictions = String(this.#link.predicted);
        this.#graph.redraw();
        this.#funnel.redraw();
        this.#predictions.redraw();
        const speech = this.#predictions.picture?.speech ?? '';
        this.#predictions.canvas.setAttribute('aria-label', `${this.#layout.predictions}: ${speech}`);
        const yours = this.#predictions.picture?.yours;
        if (yours) this.#predictions.canvas.dataset.yours = yours.join(' ');
        else delete this.#predictions.canvas.dataset.yours;
        this.#speak();
    }

    // What a screen reader says of the funnel, and where the student's own dot stands in it (device pixels).
    #speak() {
        const picture = this.#funnel.picture;
        if (picture === null) return;
        this.#funnel.canvas.setAttribute('aria-label', `${this.#layout.funnel}: ${picture.speech}`);
        if (picture.yours) this.#funnel.canvas.dataset.yours = picture.yours.join(' ');
        else delete this.#funnel.canvas.dataset.yours;
    }
}
