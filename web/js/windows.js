// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// Windows inside the page, like the desktop's: a title bar to move them by, a
// close box, and one active window. Activating a window that was not active
// (by a click or a touch anywhere on it, or by focus moving into it) brings it
// to the front, gives it the keyboard focus and runs its activation. The Tab
// key goes round the active window's controls only.
//
// On a phone held upright the page's own layout puts the board across the
// screen; every other window is a sheet, the front one shown and the others
// kept as they are until it closes: a window drawn as designed (the graph) is
// scaled to the width, below the board where it fits and over it elsewhere; a
// window whose contents flow (the help's text, the class's pictures) covers the
// board at the screen's own size. Turned back, every window is where it was.

export class Desktop {
    #element;
    #windows = [];
    #active = null;
    #origin;
    #scale = 1;
    #phone = null; // the screen's part the sheets may take, on a phone held upright
    frame;

    // origin: the screen point, in CSS pixels, shown at the desktop's top-left corner;
    // frame: { titleHeight, closeName } of every window's frame.
    constructor(element, origin, frame) {
        this.#element = element;
        this.#origin = origin;
        this.frame = frame;
        document.documentElement.style.setProperty('--title-height', `${frame.titleHeight}px`);
        document.addEventListener('keydown', (event) => {
            if (event.key !== 'Tab' || this.#active === null || document.querySelector('dialog[open]')) return;
            event.preventDefault();
            this.#active.focusNext(event.shiftKey ? -1 : 1);
        });
    }

    get activeWindow() { return this.#active; }
    get windows() { return [...this.#windows]; }
    // CSS pixels on the screen to a design pixel.
    get scale() { return this.#scale; }
    // Device pixels to a design pixel: what a picture needs to be sharp.
    get pixelRatio() { return (window.devicePixelRatio || 1) * this.#scale; }

    // Whether the windows are a phone's: the board alone across, the others sheets.
    get phone() { return this.#phone !== null; }

    // The desktop shown at a new scale, or on a screen of another pixel ratio; on a phone held
    // upright, phone: { view: [left, top, width, height], boardBottom }, in the desktop's units:
    // the part of the screen the sheets may take, and the board's lower edge.
    rescale(scale, phone = null) {
        this.#scale = scale;
        this.#phone = phone;
        this.#arrange();
    }

    // client: [left, top, width, height] of the client area on the design's screen;
    // onRescale(pixelRatio) follows a change of the screen's pixels (once the window is activated); sheet: how the window
    // shows on a phone, 'scaled' (drawn as designed) or 'fitted' (its contents flow), none for the board.
    open({ id, caption, client, sheet = null, onActivate = () => {}, onClose = () => {}, onRescale = () => {} }) {
        const win = new PageWindow(this, { id, caption, client, sheet, onActivate, onClose, onRescale });
        this.#windows.push(win);
        this.#element.append(win.element);
        return win;
    }

    activate(win) {
        this.#windows = [...this.#windows.filter((w) => w !== win), win];
        this.#windows.forEach((w, i) => { w.element.style.zIndex = String(i + 1); });
        this.#arrange();
        if (this.#active === win) return;
        this.#active?.element.classList.remove('active');
        this.#active = win;
        win.element.classList.add('active');
        win.takeFocus();
        win.onActivate();
    }

    // Removes the window; the front one of the others becomes active, as on a desktop.
    remove(win) {
        this.#windows = this.#windows.filter((w) => w !== win);
        win.element.remove();
        this.#arrange();
        if (this.#active !== win) return;
        this.#active = null;
        const next = this.#windows.at(-1);
        if (next) this.activate(next);
    }

    clear() {
        for (const w of this.#windows) w.element.remove();
        this.#windows = [];
        this.#active = null;
    }

    place(element, [left, top]) {
        element.style.left = `${left - this.#origin[0]}px`;
        element.style.top = `${top - this.#origin[1]}px`;
    }

    // Every window at its place and its pixels; on a phone the front sheet shown, the others hidden.
    #arrange() {
        const front = this.#windows.filter((w) => w.sheet !== null).at(-1);
        for (const w of this.#windows) {
            const scale = w.sheet === null ? 1 : w.showAsSheet(this.#phone === null ? null : w === front, this.#phone, this.#scale);
            w.rescaleTo(this.pixelRatio * scale);
        }
        // The controls' hit areas follow the windows' places, once the page has laid them out.
        if (this.onArrange) requestAnimationFrame(this.onArrange);
    }
}

// A phone's sheet: a margin from the board, in the desktop's units.
const SHEET_GAP = 6;

class PageWindow {
    element;
    client;
    onActivate;
    onRescale;
    sheet;
    #desktop;
    #onClose;
    #lastFocus = null;
    #clientSize;
    #ratio; // device pixels to one of its design pixels

    constructor(desktop, { id, caption, client, sheet, onActivate, onClose, onRescale }) {
        this.#desktop = desktop;
        this.sheet = sheet;
        this.onActivate = onActivate;
        this.onRescale = onRescale;
        this.#onClose = onClose;
        this.#clientSize = [client[2], client[3]];
        this.#ratio = desktop.pixelRatio;

        this.element = document.createElement('section');
        this.element.className = 'window';
        this.element.id = id;
        this.element.setAttribute('aria-label', caption.trim());
        const title = document.createElement('header');
        title.className = 'title';
        const text = document.createElement('span');
        text.textContent = caption;
        const close = document.createElement('button');
        close.className = 'close-box';
        close.type = 'button';
        close.tabIndex = -1;
        close.setAttribute('aria-label', desktop.frame.closeName);
        close.textContent = '×';
        close.addEventListener('click', () => this.#onClose());
        title.append(text, close);
        this.client = document.createElement('div');
        this.client.className = 'client';
        this.client.style.width = `${client[2]}px`;
        this.client.style.height = `${client[3]}px`;
        this.element.append(title, this.client);
        // The title bar's height is the frame's: the client area stands at its design place.
        desktop.place(this.element, [client[0], client[1] - desktop.frame.titleHeight]);

        this.element.addEventListener('pointerdown', () => desktop.activate(this), { capture: true });
        this.element.addEventListener('focusin', (event) => {
            this.#lastFocus = event.target;
            // Focus that comes back from another program, or from nowhere, activates nothing.
            if (event.relatedTarget !== null) desktop.activate(this);
        });
        this.#dragBy(title);
    }

    close() { this.#desktop.remove(this); }

    // Its contents follow a change of the screen's pixels under one of its design pixels.
    rescaleTo(ratio) {
        if (ratio === this.#ratio) return;
        this.#ratio = ratio;
        this.onRescale(ratio);
    }

    // Shown as a phone's sheet (front: whether it is the one shown), or as a window (front null);
    // gives its scale on the desktop. phone: as the desktop's rescale has it; desktopScale: the desktop's.
    showAsSheet(front, phone, desktopScale) {
        const style = this.element.style;
        this.element.classList.toggle('sheet', front !== null);
        this.element.classList.toggle(this.sheet, front !== null);
        this.element.hidden = front === false;
        if (!front) {
            style.transform = '';
            style.removeProperty('--least-text');
            [this.client.style.width, this.client.style.height] = this.#clientSize.map((size) => `${size}px`);
            return 1;
        }
        const [left, top, width, height] = phone.view;
        const at = [this.element.offsetLeft, this.element.offsetTop];
        if (this.sheet === 'fitted') {
            // At the screen's own size, over the board: its contents flow into the width and scroll in the height.
            const scale = 1 / desktopScale;
            style.transform = `translate(${left - at[0]}px, ${top - at[1]}px) scale(${scale})`;
            this.client.style.width = `${width * desktopScale}px`;
            this.client.style.height = `${height * desktopScale - this.client.offsetTop}px`;
            style.setProperty('--least-text', 'var(--least-screen-text)');
            return scale;
        }
        // As designed, across the width: below the board when there is room, else over it.
        const scale = width / this.element.offsetWidth;
        const below = phone.boardBottom + SHEET_GAP;
        const y = below + this.element.offsetHeight * scale <= top + height ? below : top;
        style.transform = `translate(${left - at[0]}px, ${y - at[1]}px) scale(${scale})`;
        // Its texts no smaller than the board's, on the screen.
        style.setProperty('--least-text', `calc(var(--least-screen-text) / ${desktopScale * scale})`);
        return scale;
    }

    // The controls that the Tab key reaches, in their order.
    #controls() {
        return [...this.client.querySelectorAll('button, [tabindex="0"]')].filter((c) => !c.disabled);
    }

    // Where the focus was in this window when it was last active, or its first control.
    takeFocus() {
        if (this.element.contains(document.activeElement)) return;
        const last = this.#lastFocus;
        (last?.isConnected && !last.disabled ? last : this.#controls()[0])?.focus();
    }

    // The next control after the focused one (step 1) or the one before it (step -1), round the window.
    focusNext(step) {
        const controls = this.#controls();
        if (controls.length === 0) return;
        const at = controls.indexOf(document.activeElement);
        const next = at < 0 ? (step > 0 ? 0 : controls.length - 1) : (at + step + controls.length) % controls.length;
        controls[next].focus();
    }

    // The focused control was disabled: the focus goes on to the next enabled one in order, as on the desktop.
    focusAfter(control, order) {
        const at = order.indexOf(control);
        for (let i = 1; i < order.length; ++i) {
            const next = order[(at + i) % order.length];
            if (!next.disabled) {
                next.focus();
                return;
            }
        }
    }

    #dragBy(handle) {
        handle.addEventListener('pointerdown', (event) => {
            if (event.target !== handle && event.target.parentElement !== handle) return;
            if (event.target.closest('button') || this.#desktop.phone) return;
            const start = { x: event.clientX, y: event.clientY };
            const at = { left: this.element.offsetLeft, top: this.element.offsetTop };
            handle.setPointerCapture(event.pointerId);
            const move = (e) => {
                const scale = this.#desktop.scale;
                this.element.style.left = `${at.left + (e.clientX - start.x) / scale}px`;
                this.element.style.top = `${Math.max(0, at.top + (e.clientY - start.y) / scale)}px`;
            };
            const stop = () => {
                handle.removeEventListener('pointermove', move);
                handle.removeEventListener('pointerup', stop);
                handle.removeEventListener('pointercancel', stop);
            };
            handle.addEventListener('pointermove', move);
            handle.addEventListener('pointerup', stop);
            handle.addEventListener('pointercancel', stop);
        });
    }
}
