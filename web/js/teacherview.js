// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// A class on its teacher's page, as the desktop's window shows it: how to join
// (the code, the address and its QR code), the pooled tally as a table, the
// class's ratios as they settle and the funnel of every experiment. What the
// page shows and asks is the module's teacher's model (the desktop window's
// own): this side passes the pointer, the keys and the controls in, shows its
// state, asks its questions and sends its messages. The page follows the class
// over a WebSocket, and hears of it at most five times a second; a lost
// connection is made again, with a back-off.

import { ClassCanvas, kindChoice } from './classcanvas.js';
import { ask } from './question.js';

export class TeacherView {
    #module;
    #layout;
    #protocol;
    #texts;
    #code;
    #key;
    #url;
    #socket = null;
    #attempt = 0;
    #state = null; // the model's, as last shown
    #graph;
    #funnel;
    #predictions;
    #cells = [];

    // Called with the new class's code and key once the server has opened it.
    onNewClass = () => {};

    constructor(module, layout, { code, key }, url) {
        this.#module = module;
        this.#layout = layout;
        this.#protocol = layout.protocol;
        this.#texts = layout.teacher.texts;
        this.#code = code;
        this.#key = key;
        this.#url = url;
        document.getElementById('class').hidden = false;
        document.title = `${this.#texts.title} ${code}`;
        document.getElementById('classTitle').textContent = document.title;
        this.#buildJoin();
        this.#buildTally();
        this.#buildControls();
        this.#buildPictures();
        this.#connect();
    }

    #buildJoin() {
        const t = this.#texts;
        document.getElementById('codeLabel').textContent = t.code;
        document.getElementById('code').textContent = this.#code;
        document.getElementById('addressLabel').textContent = t.address;
        const address = `${window.location.origin}/?${this.#protocol.classParameter}=${this.#code}`;
        document.getElementById('address').textContent = address;
        const qr = document.getElementById('qr');
        qr.setAttribute('aria-label', `${t.address} ${address}`);
        fetch(`${this.#protocol.qrPath}?text=${encodeURIComponent(address)}`)
            .then((r) => r.json())
            .then(({ modules, quiet }) => {
                const draw = () => drawQr(qr, modules, quiet);
                draw();
                new ResizeObserver(draw).observe(qr);
            })
            .catch(() => {});
    }

    // The board's tally as a real table: its headings, row names, colours and italics.
    #buildTally() {
        const board = this.#layout.board;
        const head = document.querySelector('#tally thead tr');
        for (const heading of board.headings) {
            head.append(Object.assign(document.createElement('th'), { scope: 'col', textContent: heading.text }));
        }
        const body = document.querySelector('#tally tbody');
        for (const row of board.rows) {
            const tr = document.createElement('tr');
            const name = Object.assign(document.createElement('th'), { scope: 'row', textContent: row.caption.text });
            const count = document.createElement('td');
            const ratio = document.createElement('td');
            for (const cell of [name, count, ratio]) {
                if (row.caption.legible) cell.style.color = row.caption.legible;
                if (row.caption.italic) cell.classList.add('italic');
            }
            tr.append(name, count, ratio);
            body.append(tr);
            this.#cells.push([count, ratio]);
        }
    }

    #buildControls() {
        const t = this.#texts;
        document.getElementById('hideNamesLabel').textContent = t.hideNames;
        const hideNames = document.getElementById('hideNames');
        hideNames.addEventListener('change', () => this.#event(() => this.#module.teacherHideNames(hideNames.checked)));
        document.getElementById('revealLabel').textContent = t.reveal;
        const reveal = document.getElementById('reveal');
        reveal.addEventListener('change', () => this.#event(() => this.#module.teacherReveal(reveal.checked)));
        document.getElementById('lockLabel').textContent = t.lock;
        const lock = document.getElementById('lock');
        lock.addEventListener('change', () => this.#event(() => this.#module.teacherLock(lock.checked)));
        const newClass = document.getElementById('newClass');
        newClass.textContent = t.newClass;
        newClass.addEventListener('click', () => this.#event(() => this.#module.teacherAskNewClass()));
        const download = document.getElementById('export');
        download.textContent = t.export;
        download.addEventListener('click', () => this.#export());
        const remove = document.getElementById('remove');
        remove.textContent = t.remove;
        remove.addEventListener('click', () => this.#event(() => this.#module.teacherAskRemove()));
        const question = document.getElementById('question');
        question.setAttribute('aria-label', t.askPrediction);
        question.append(...this.#layout.questions.map(({ shortText }, i) =>
            Object.assign(document.createElement('option'), { value: String(i), textContent: shortText })));
        document.getElementById('ask').addEventListener('click', () => this.#event(() => {
            if (this.#state?.predictions.open === null) this.#module.teacherAskPrediction(Number(question.value));
            else this.#module.teacherClosePrediction();
        }));
        document.getElementById('pause').addEventListener('click',
            () => this.#event(() => this.#module.teacherPause(!this.#state?.predictions.paused)));
        const removeSeat = document.getElementById('removeSeat');
        removeSeat.textContent = t.removeSeat;
        removeSeat.addEventListener('click', () => this.#event(() => this.#module.teacherAskRemoveSeat()));
    }

    #buildPictures() {
        const t = this.#texts;
        const families = this.#layout.fonts.map((f) => `"${f}"`).join(', ');
        document.getElementById('graphTitle').textContent = t.graph;
        document.getElementById('funnelTitle').textContent = t.funnel;
        document.getElementById('predictionsTitle').textContent = t.predictions;
        this.#graph = new ClassCanvas(document.getElementById('graph'), families,
            (w, h) => this.#module.teacherGraph(w, h));
        this.#funnel = new ClassCanvas(document.getElementById('funnel'), families,
            (w, h) => this.#module.teacherFunnel(w, h));
        this.#predictions = new ClassCanvas(document.getElementById('predictions'), families,
            (w, h) => this.#module.teacherPredictions(w, h));
        kindChoice(document.getElementById('kinds'), this.#layout.teacher.kinds, 0,
            (kind) => this.#event(() => this.#module.teacherKind(kind)));
        const canvas = this.#funnel.canvas;
        canvas.tabIndex = 0;
        canvas.addEventListener('pointermove', (e) => this.#name(this.#module.teacherPoint(...this.#at(e)), e.clientX, e.clientY));
        canvas.addEventListener('pointerleave', () => this.#name(null));
        canvas.addEventListener('pointerdown', (e) => this.#event(() => this.#module.teacherPress(...this.#at(e)), true));
        canvas.addEventListener('keydown', (e) => {
            let handled = false;
            this.#event(() => { handled = this.#module.teacherKey(e.key, e.shiftKey); }, true);
            if (handled) e.preventDefault();
        });
        canvas.addEventListener('blur', () => this.#name(null));
    }

    // A pointer event's place on the funnel's canvas, as fractions of its size, and that size in CSS pixels.
    #at(event) {
        const box = this.#funnel.canvas.getBoundingClientRect();
        return [(event.clientX - box.left) / box.width, (event.clientY - box.top) / box.height, box.width, box.height];
    }

    #connect() {
        const { types, fields } = this.#protocol;
        const socket = new WebSocket(this.#url);
        this.#socket = socket;
        socket.addEventListener('open', () => socket.send(JSON.stringify({
            [fields.type]: types.follow, [fields.class]: this.#code, [fields.key]: this.#key,
        })));
        socket.addEventListener('message', (e) => {
            const message = JSON.parse(e.data);
            if (message[fields.type] === types.class) {
                this.#attempt = 0;
                this.#status('connected');
                this.#event(() => this.#module.teacherView(e.data));
            } else if (message[fields.type] === types.opened) {
                this.onNewClass(message[fields.class], message[fields.key]);
            }
        });
        socket.addEventListener('close', (e) => {
            if (this.#socket !== socket) return;
            this.#socket = null;
            if (e.code === this.#protocol.forbidden) return this.#status('forbidden');
            if (e.code === this.#protocol.unknownClass) return this.#status('unknown');
            this.#status('offline');
            setTimeout(() => this.#connect(), this.#module.retryDelay(this.#attempt++));
        });
    }

    #status(state) {
        document.getElementById('status').textContent = this.#texts.status[state];
        document.getElementById('class').dataset.state = state;
    }

    // An event passed to the model, then its state shown and its requests carried out in order.
    // chose: the event may have chosen a dot, whose name is then shown beside it.
    async #event(handler, chose = false) {
        handler();
        const state = this.#module.teacherState();
        this.#show(state, chose);
        for (const request of state.requests) {
            if (request.kind === 'send') {
                if (this.#socket === null && request.newClass) {
                    document.getElementById('status').textContent = this.#texts.newClassFailed;
                }
                this.#socket?.send(request.text);
            } else if (request.kind === 'ask') {
                const exit = this.#layout.board.exit;
                const yes = await ask({ ...exit, question: request.question, title: request.title }) === exit.yes;
                await this.#event(() => this.#module.teacherAnswer(yes));
                this.#funnel.canvas.focus();
            }
        }
    }

    #show(state, chose) {
        const before = this.#state;
        this.#state = state;
        document.getElementById('reveal').checked = state.revealed;
        document.getElementById('lock').checked = state.locked;
        document.getElementById('headlines').textContent = state.headlines.join('\n');
        this.#cells.forEach(([count, ratio], i) => {
            count.textContent = state.counts[i];
            ratio.textContent = state.ratios[i];
        });
        this.#graph.redraw();
        this.#graph.canvas.setAttribute('aria-label', state.graphSpeech);
        this.#funnel.redraw();
        for (const id of ['remove', 'removeSeat']) document.getElementById(id).disabled = !state.mayRemove;
        this.#showPredictions(state);
        this.#funnel.canvas.setAttribute('aria-label', state.speech);
        if (!chose || before?.chosen === state.chosen) return;
        // A dot newly chosen: its name beside it, and to a screen reader.
        const place = this.#funnel.picture?.chosen;
        if (state.chosen === null || !place) {
            this.#name(null);
            return;
        }
        const box = this.#funnel.canvas.getBoundingClientRect();
        const [cx, cy] = this.#funnel.toCss(...place);
        this.#name(state.chosen, box.left + cx, box.top + cy);
        document.getElementById('dotSpeech').textContent = state.chosen;
    }

    // The question asked now and how many have answered it, and every question's answers drawn.
    #showPredictions({ predictions }) {
        const t = this.#texts;
        const asking = predictions.open !== null;
        document.getElementById('ask').textContent = asking ? t.closePrediction : t.askPrediction;
        document.getElementById('pause').textContent = predictions.paused ? t.resume : t.pause;
        const question = document.getElementById('question');
        question.disabled = asking;
        if (asking) question.value = String(predictions.open);
        document.getElementById('answered').textContent = predictions.answered;
        for (const id of ['predictions', 'predictionsTitle']) document.getElementById(id).hidden = !predictions.asked;
        document.getElementById('pictures').dataset.predictions = String(predictions.asked);
        if (!predictions.asked) return;
        this.#predictions.redraw();
        this.#predictions.canvas.setAttribute('aria-label', `${t.predictions}: ${this.#predictions.picture?.speech ?? ''}`);
    }

    // A dot's name beside a point of the page, or none.
    #name(name, x, y) {
        const tip = document.getElementById('dotName');
        if (name === null) {
            tip.hidden = true;
            return;
        }
        tip.textContent = name;
        tip.hidden = false;
        tip.style.left = `${Math.min(x + 14, window.innerWidth - tip.offsetWidth - 4)}px`;
        tip.style.top = `${Math.max(4, y - tip.offsetHeight - 10)}px`;
    }

    // The class's experiments as CSV, saved as the browser saves a download.
    async #export() {
        const { exportPath, keyHeader, classParameter } = this.#protocol;
        const response = await fetch(`${exportPath}?${classParameter}=${encodeURIComponent(this.#code)}`,
            { headers: { [keyHeader]: this.#key }, cache: 'no-store' }).catch(() => null);
        if (!response?.ok) {
            document.getElementById('status').textContent = this.#texts.exportFailed;
            return;
        }
        const link = Object.assign(document.createElement('a'), {
            href: URL.createObjectURL(await response.blob()), download: this.#state?.exportName ?? '',
        });
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }
}

// A QR code in whole device pixels per module, with its quiet zone.
function drawQr(canvas, modules, quiet) {
    const ratio = window.devicePixelRatio;
    const box = canvas.getBoundingClientRect();
    const side = Math.floor(Math.min(box.width, box.height) * ratio);
    if (side === 0 || modules.length === 0) return;
    canvas.width = side;
    canvas.height = side;
    const size = Math.max(1, Math.floor(side / (modules.length + 2 * quiet)));
    const origin = Math.floor((side - size * modules.length) / 2);
    const c = canvas.getContext('2d');
    c.fillStyle = '#ffffff';
    c.fillRect(0, 0, side, side);
    c.fillStyle = '#000000';
    modules.forEach((row, y) => {
        for (let x = 0; x < row.length; ++x) {
            if (row[x] === '1') c.fillRect(origin + x * size, origin + y * size, size, size);
        }
    });
}
