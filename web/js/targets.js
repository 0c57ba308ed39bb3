// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// Targets a thumb can hit: on a touch screen every control's hit area grows
// around the button as drawn to 44×44 CSS pixels, where there is room. No hit
// area passes the screen's edge or the middle of the gap to a neighbouring
// control, so no two overlap and a tap goes to the nearer control; what one
// side cannot take, the other side takes.

const TARGET = 44; // CSS pixels on a side

// buttons: the controls shown; on a screen without touch their hit areas are the buttons themselves.
export function growTargets(buttons, touch) {
    const controls = [...buttons].map((button) => ({ button, rect: button.getBoundingClientRect() }))
        .filter(({ rect }) => rect.width > 0);
    for (const { button, rect } of controls) {
        const grow = touch ? grown(rect, room(rect, controls)) : null;
        // In the button's own units (it may be drawn on a scaled desktop), from inside its border.
        const unit = button.offsetWidth / rect.width;
        const border = {
            left: button.clientLeft, top: button.clientTop,
            right: button.offsetWidth - button.clientWidth - button.clientLeft,
            bottom: button.offsetHeight - button.clientHeight - button.clientTop,
        };
        for (const side of ['left', 'right', 'top', 'bottom']) {
            button.style.setProperty(`--hit-${side}`, grow ? `${grow[side] * unit + border[side]}px` : '');
        }
    }
}

const overlaps = ([a0, a1], [b0, b1]) => a0 < b1 && b0 < a1;
// A rectangle's span along one axis, as wide as a target at least.
const span = (rect, horizontal) => {
    const [start, end] = horizontal ? [rect.left, rect.right] : [rect.top, rect.bottom];
    const grow = Math.max(0, TARGET - (end - start)) / 2;
    return [start - grow, end + grow];
};

// How far each side of a control's hit area may go: to the screen's edges, and half way to a neighbour.
function room(rect, controls) {
    const r = { left: rect.left, right: window.innerWidth - rect.right, top: rect.top, bottom: window.innerHeight - rect.bottom };
    for (const { rect: o } of controls) {
        if (o === rect || !overlaps(span(rect, true), span(o, true)) || !overlaps(span(rect, false), span(o, false))) continue;
        const gapX = Math.max(o.left - rect.right, rect.left - o.right);
        const gapY = Math.max(o.top - rect.bottom, rect.top - o.bottom);
        // Diagonal neighbours part along the wider gap: it costs the areas less.
        const side = gapX >= gapY ? (o.left >= rect.right ? 'right' : 'left') : (o.top >= rect.bottom ? 'bottom' : 'top');
        r[side] = Math.min(r[side], Math.max(0, Math.max(gapX, gapY)) / 2);
    }
    return r;
}

// Each side's growth: half of what the target lacks, and what the other side has no room for.
function grown(rect, room) {
    const axis = (size, before, after) => {
        const need = Math.max(0, TARGET - size);
        const a = Math.min(room[before], need - Math.min(room[after], need / 2));
        return { [before]: a, [after]: Math.min(room[after], need - a) };
    };
    return { ...axis(rect.width, 'left', 'right'), ...axis(rect.height, 'top', 'bottom') };
}
