// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// The page's side of the module's boundary (web/exports.cpp is the other):
// events go in as calls, what to show comes out as JSON text.

// Seconds since local midnight, from the browser's clock, as the desktop reads it.
function secondsSinceMidnight() {
    const now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
}

// libc++ links three WASI calls for the message it writes before stopping the
// module on a broken promise; the page has no file to give them.
const EBADF = 8;
const wasi = { fd_write: () => EBADF, fd_close: () => EBADF, fd_seek: () => EBADF };

export class Module {
    #exports;
    #decoder = new TextDecoder();
    #encoder = new TextEncoder();

    constructor(exports) {
        this.#exports = exports;
        exports._initialize();
    }

    // Resolves to the module, or rejects with a reason to show the user.
    static async load(url) {
        const imports = { env: { seconds_since_midnight: secondsSinceMidnight }, wasi_snapshot_preview1: wasi };
        const response = await fetch(url);
        if (!response.ok) throw new Error(`プログラム本体 (${url}) を読み込めませんでした。`);
        // Compiled while it downloads, where the server names its type.
        const { instance } = response.headers.get('Content-Type') === 'application/wasm'
            ? await WebAssembly.instantiateStreaming(response, imports)
            : await WebAssembly.instantiate(await response.arrayBuffer(), imports);
        return new Module(instance.exports);
    }

    #json(pointer) {
        const bytes = new Uint8Array(this.#exports.memory.buffer);
        const end = bytes.indexOf(0, pointer);
        return JSON.parse(this.#decoder.decode(bytes.subarray(pointer, end)));
    }

    layout() { return this.#json(this.#exports.layout()); }
    help(lineHeight) { return this.#json(this.#exports.help(lineHeight)); }
    start() { this.#exports.start(); }
    end() { this.#exports.end(); }
    advance(now) { this.#exports.advance(now); }
    click(button) { this.#exports.click(button); }
    activate() { this.#exports.activate(); }
    closed() { this.#exports.closed(); }
    answer(code) { this.#exports.answer(code); }
    state() { return this.#json(this.#exports.state()); }
    graph(lineHeight) { return this.#json(this.#exports.graph(lineHeight)); }

    // Text into the module's inbox, for the call that reads it.
    #put(text) {
        const bytes = this.#encoder.encode(text);
        new Uint8Array(this.#exports.memory.buffer, this.#exports.class_inbox(bytes.length), bytes.length).set(bytes);
    }

    // The teachers' page: the teacher's model of the followed class (see web/exports.cpp).
    teacherView(text) { this.#put(text); return this.#exports.teacher_view() === 1; }
    teacherKind(kind) { this.#exports.teacher_kind(kind); }
    teacherHideNames(hidden) { this.#exports.teacher_hide_names(hidden ? 1 : 0); }
    teacherReveal(revealed) { this.#exports.teacher_reveal(revealed ? 1 : 0); }
    // A point of the funnel's canvas as fractions of its CSS size, which is given too.
    teacherPoint(x, y, width, height) { return this.#json(this.#exports.teacher_point(x, y, width, height)); }
    teacherPress(x, y, width, height) { this.#exports.teacher_press(x, y, width, height); }
    // A key by its KeyboardEvent.key name: whether it did something.
    teacherKey(name, shift) { this.#put(name); return this.#exports.teacher_key(shift ? 1 : 0) === 1; }
    teacherAskRemove() { this.#exports.teacher_ask_remove(); }
    teacherAskNewClass() { this.#exports.teacher_ask_new_class(); }
    teacherLock(locked) { this.#exports.teacher_lock(locked ? 1 : 0); }
    teacherAskRemoveSeat() { this.#exports.teacher_ask_remove_seat(); }
    teacherAskPrediction(question) { this.#exports.teacher_ask_prediction(question); }
    teacherClosePrediction() { this.#exports.teacher_close_prediction(); }
    teacherPause(paused) { this.#exports.teacher_pause(paused ? 1 : 0); }
    teacherPredictions(width, height) { return this.#json(this.#exports.teacher_predictions(width, height)); }
    teacherAnswer(yes) { this.#exports.teacher_answer(yes ? 1 : 0); }
    teacherState() { return this.#json(this.#exports.teacher_state()); }
    teacherGraph(width, height) { return this.#json(this.#exports.teacher_graph(width, height)); }
    teacherFunnel(width, height) { return this.#json(this.#exports.teacher_funnel(width, height)); }

    // A student's page: its link to the class, on the page's wall clock (Date.now()).
    linkStart(code, device, record) { this.#put(JSON.stringify({ class: code, device, record })); this.#exports.link_start(Date.now()); }
    linkOrphan(record) { this.#put(record); return this.#exports.link_orphan(Date.now()) === 1; }
    linkObserve() { this.#exports.link_observe(Date.now()); }
    linkOpened() { this.#exports.link_opened(); }
    linkReceived(text) { this.#put(text); this.#exports.link_received(Date.now()); }
    linkClosed(code) { this.#exports.link_closed(code, Math.random(), Date.now()); }
    linkAdvance() { this.#exports.link_advance(Date.now()); }
    linkWatch(watching) { this.#exports.link_watch(watching ? 1 : 0); }
    linkRename(name) { this.#put(name); this.#exports.link_rename(); }
    linkPredict(answer) { this.#exports.link_predict(answer); }
    // The teacher holds the board, or lets it go.
    hold(held) { this.#exports.hold(held ? 1 : 0); }
    linkLeave() { this.#exports.link_leave(); }
    linkState() { return this.#json(this.#exports.link_state(Date.now())); }
    studentGraph(width, height) { return this.#json(this.#exports.student_graph(width, height)); }
    studentFunnel(kind, width, height) { return this.#json(this.#exports.student_funnel(kind, width, height)); }
    studentPredictions(width, height) { return this.#json(this.#exports.student_predictions(width, height)); }

    // How long to wait before connecting again after attempt failures in a row.
    retryDelay(attempt) { return this.#exports.retry_delay(attempt, Math.random()); }
}
