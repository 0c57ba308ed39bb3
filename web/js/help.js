// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// The help window: on every activation the picture is cleared and the 29
// lines printed where the module places them; its close button shows the board again.
// On a phone the same lines are text that flows.

import { Picture } from './picture.js';
import { closeButton, line } from './parts.js';

export class HelpWindow {
    #window;

    constructor(module, layout, { name, families }, desktop, showBoard) {
        const picture = new Picture(layout.picture.rect, layout.picture.inside,
            { pointSize: layout.picture.pointSize, families }, name, desktop.pixelRatio);
        const { lines, drawing } = module.help(picture.lineHeight());
        picture.setText(lines);
        const close = closeButton('Form4', layout.close, () => {
            this.#window.close();
            showBoard();
        });
        this.#window = desktop.open({
            id: 'Form4', caption: layout.caption, client: layout.client, sheet: 'fitted',
            onActivate: () => {
                picture.clear();
                for (const [x, y, rgb, text] of drawing.texts) picture.print(x, y, rgb, text);
            },
            onClose: () => this.#window.close(),
            onRescale: (ratio) => picture.resize(ratio),
        });
        // On a phone the lines flow as text at the screen's size: the printed picture would be too small to read.
        // A line's indentation becomes at most two characters' margin, kept by the lines it wraps into.
        const text = document.createElement('div');
        text.className = 'lines';
        text.append(...lines.map((l) => {
            const p = Object.assign(document.createElement('p'), { textContent: l.trimStart() });
            p.style.paddingLeft = `${Math.min(2, l.length - l.trimStart().length)}em`;
            return p;
        }));
        // Command1 first: it holds the focus when the window opens.
        this.#window.client.append(close, picture.element, line(layout.line), text);
    }

    get window() { return this.#window; }
}
