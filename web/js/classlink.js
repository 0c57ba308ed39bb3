// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// The page's link to the class it was opened from (?class=CODE): the socket,
// the tab's device and its record in localStorage, and the class's strip above
// the board. The rules are the module's link (web/exports.cpp): the numbering
// of experiments and states, what is pending until the server has written it,
// "later", a removal, when to connect again, which dots of the class are this
// page's own. This side passes the events in and carries out what it asks.

const PREFIX = 'nuperako.class.';

function randomId() {
    const bytes = crypto.getRandomValues(new Uint8Array(16));
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

export class ClassLink {
    #module;
    #code;
    #device;
    #socketUrl;
    #socket = null;
    #joinedOnce = false; // since the page was opened
    #timer = null;
    #state = null; // what the link showed last
    #onRedraw = null; // the class's window, while it is open
    #strip;
    #seat;
    #status;
    #note;
    #channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('nuperako.class') : null;

    // The class's code from the page's address, or null outside a class.
    static codeOf(location, protocol) {
        const code = new URLSearchParams(location.search).get(protocol.classParameter);
        return code ? code.trim().toUpperCase() : null;
    }

    constructor(code, strip, module, protocol) {
        this.#module = module;
        this.#code = code;
        this.#strip = strip;
        this.#seat = strip.querySelector('#seat');
        this.#status = strip.querySelector('#connection');
        this.#note = strip.querySelector('#classNote');
        this.#seat.maxLength = protocol.seatLength;
        strip.querySelector('#classCode').textContent = code;
        strip.hidden = false;
        this.#socketUrl = new URL(protocol.socketPath, window.location.href);
        this.#socketUrl.protocol = this.#socketUrl.protocol === 'https:' ? 'wss:' : 'ws:';
        this.#start(this.#takeDevice());
        window.addEventListener('pagehide', () => this.#event(() => module.linkLeave()));
        this.#seat.addEventListener('change', () => this.#event(() => module.linkRename(this.#seat.value)));
    }

    // Called when the teacher has taken the board's experiment out of the class: the board starts a new one.
    onRemoved = () => {};
    // Called with what the teacher holds the board for ({ question, paused, answer }), whenever the link shows it;
    // and when the board is held (a question, a pause) or let go.
    onLesson = () => {};
    onHold = () => {};

    // The board has shown one of its states.
    observe() { this.#event(() => this.#module.linkObserve()); }

    // The class's window opens (onRedraw: it shows the class anew) or closes (null).
    watch(onRedraw) {
        this.#onRedraw = onRedraw;
        this.#event(() => this.#module.linkWatch(onRedraw !== null));
    }

    // Whether the teacher shows the class to its students; null before the server has said.
    get revealed() { return this.#state?.revealed ?? null; }
    // Whether the class shown has predictions to show beside its result.
    get predicted() { return this.#state?.predicted ?? false; }
    // Whether the teacher holds the board now.
    get holds() { return this.#state !== null && (this.#state.lesson.question !== null || this.#state.lesson.paused); }

    // The student answers the question asked now.
    predict(answer) { this.#event(() => this.#module.linkPredict(answer)); }

    #start(device) {
        this.#device = device;
        sessionStorage.setItem('nuperako.device', device);
        this.#event(() => this.#module.linkStart(this.#code, device, this.#load(device)));
    }

    // This tab's device id: kept for the tab in sessionStorage, so a reload keeps
    // it; a new tab takes over the record of a closed one that still has states
    // to send, or makes a new id. A duplicated tab, which copies sessionStorage,
    // hears from the original that the id is taken and makes its own.
    #takeDevice() {
        const device = sessionStorage.getItem('nuperako.device') ?? this.#orphan() ?? randomId();
        if (this.#channel !== null) {
            this.#channel.onmessage = ({ data }) => {
                if (data.hello === this.#device) this.#channel.postMessage({ taken: this.#device });
                if (data.taken === this.#device && !this.#joinedOnce) this.#renew();
            };
            this.#channel.postMessage({ hello: device });
        }
        return device;
    }

    #renew() {
        const socket = this.#socket;
        this.#socket = null;
        socket?.close();
        this.#start(randomId());
    }

    #orphan() {
        for (let i = 0; i < localStorage.length; ++i) {
            const key = localStorage.key(i);
            if (key?.startsWith(`${PREFIX}${this.#code}.`) && this.#module.linkOrphan(localStorage.getItem(key) ?? '')) {
                return key.slice(PREFIX.length + this.#code.length + 1);
            }
        }
        return null;
    }

    #key(device) { return `${PREFIX}${this.#code}.${device}`; }

    #load(device) {
        try {
            return localStorage.getItem(this.#key(device)) ?? '';
        } catch {
            return '';
        }
    }

    #store(record) {
        try {
            localStorage.setItem(this.#key(this.#device), record);
        } catch {
            // A full or forbidden storage: the states are still sent while the page is open.
        }
    }

    #connect() {
        const socket = new WebSocket(this.#socketUrl);
        this.#socket = socket;
        socket.addEventListener('open', () => this.#event(() => this.#module.linkOpened()));
        socket.addEventListener('message', (event) => this.#event(() => this.#module.linkReceived(event.data)));
        socket.addEventListener('close', (event) => {
            if (this.#socket !== socket) return;
            this.#socket = null;
            this.#event(() => this.#module.linkClosed(event.code));
        });
    }

    // An event passed to the link, then what it asks carried out and its state shown.
    #event(handler) {
        handler();
        const state = this.#module.linkState();
        this.#state = state;
        if (state.status === 'connected' || state.status === 'sending') this.#joinedOnce = true;
        // A request may bring further events (a removal restarts the board): the state shown is the newest.
        for (const request of state.requests) {
            switch (request.kind) {
            case 'send': this.#socket?.send(request.text); break;
            case 'save': this.#store(request.record); break;
            case 'connect': this.#connect(); break;
            case 'startOver': this.onRemoved(); break;
            case 'redraw': this.#onRedraw?.(); break;
            case 'hold': this.onHold(request.held); break;
            }
        }
        if (this.#state === state) this.#show(state);
    }

    #show(state) {
        if (this.#status.textContent !== state.statusText) this.#status.textContent = state.statusText;
        this.#strip.dataset.state = state.status;
        if (document.activeElement !== this.#seat && state.seat !== '') this.#seat.value = state.seat;
        this.#note.textContent = state.note;
        this.#note.hidden = state.note === '';
        this.onLesson(state.lesson);
        clearTimeout(this.#timer);
        this.#timer = state.next === null ? null
            : setTimeout(() => this.#event(() => this.#module.linkAdvance()), Math.max(0, state.next - Date.now()));
    }
}
