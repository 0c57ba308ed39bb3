// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// The teacher's page of a class in Debian's Chromium, as a school serves it (a
// made-up name mapped onto loopback): docs/teacher.png on a projector's
// 1920×1080 with one experiment chosen by keyboard and named, and
// docs/teacher-tablet.png on a tablet's 1024×768 at a pixel ratio of 2; then a
// lesson of eight students: the first question on a phone's 390×844 at a pixel
// ratio of 3 (docs/predict-phone.png), the answers counted live on the
// projector (docs/teacher-predicting.png), and, the class shown to its students,
// a student's window of the class with the predictions beside the result after
// a dozen rounds by hand: docs/student-class-phone.png on the phone (with its
// board and graph before, docs/board-phone.png and docs/graph-phone.png),
// docs/student-class.png on a laptop's 1366×768.
// Usage: node scripts/teacher-screenshots.mjs TEACHER-LINK DOCS-FOLDER

import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const [link, docs] = process.argv.slice(2);
const school = new URL(link);
school.hostname = 'school.test';
const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', `--host-resolver-rules=MAP school.test ${new URL(link).hostname}`],
});

async function shoot(viewport, file, before = async () => {}) {
    const page = await (await browser.createBrowserContext()).newPage();
    await page.setViewport(viewport);
    await page.goto(school.href);
    await page.waitForFunction(() => document.getElementById('class').dataset.state === 'connected');
    await page.evaluate(() => document.fonts.ready);
    await before(page);
    await new Promise((resolve) => setTimeout(resolve, 500)); // the QR code and the pictures drawn
    await page.screenshot({ path: join(docs, file) });
}

await shoot({ width: 1920, height: 1080 }, 'teacher.png', async (page) => {
    await page.focus('#funnel canvas');
    for (let i = 0; i < 12; ++i) await page.keyboard.press('ArrowRight');
});
await shoot({ width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true, isMobile: true }, 'teacher-tablet.png');

const code = new URLSearchParams(school.hash.slice(1)).get('class');
const teacher = await (await browser.createBrowserContext()).newPage();
await teacher.setViewport({ width: 1920, height: 1080 });
await teacher.goto(school.href);
await teacher.waitForFunction(() => document.getElementById('class').dataset.state === 'connected');
await teacher.evaluate(() => document.fonts.ready);

// A class of eight: the phone and the laptop shown, six others beside them.
const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const students = [];
for (const viewport of [phone, { width: 1366, height: 768 }, ...Array(6).fill({ width: 800, height: 600 })]) {
    const page = await (await browser.createBrowserContext()).newPage();
    await page.setViewport(viewport);
    await page.goto(`${school.origin}/?class=${code}`);
    await page.waitForSelector('#classStrip[data-state="connected"]');
    await page.evaluate(() => document.fonts.ready);
    students.push(page);
}
const [onPhone, onLaptop] = students;

// The first question: one tap each (the last student still thinking), the teacher's live counts.
await teacher.select('#question', '0');
await teacher.click('#ask');
for (const [student, option] of [0, 0, 3, 1, 0, 2, 3].map((option, i) => [students[i], option])) {
    await student.waitForSelector('#prediction:not([hidden])');
    await student.click(`#predictionChoices button:nth-child(${option + 1})`);
}
await onPhone.waitForSelector('#predictionChoices button[aria-checked="true"]');
await onPhone.screenshot({ path: join(docs, 'predict-phone.png') });
await teacher.waitForFunction(() => document.getElementById('answered').textContent.includes('7 / 8'));
await new Promise((resolve) => setTimeout(resolve, 500));
await teacher.screenshot({ path: join(docs, 'teacher-predicting.png') });
await teacher.click('#ask'); // 予想を締め切る

// The second: a number on each slider.
await teacher.select('#question', '1');
await teacher.click('#ask');
for (const [student, number] of [20, 33, 50, 10, 30, 25, 40, 35].map((n, i) => [students[i], n])) {
    await student.waitForSelector('#predictionNumber:not([hidden])');
    await student.$eval('#predictionRange', (range, n) => {
        range.value = String(n);
        range.dispatchEvent(new Event('change', { bubbles: true }));
    }, number);
}
await teacher.waitForFunction(() => document.getElementById('answered').textContent.includes('8 / 8'));
await teacher.click('#ask');

// Then the class plays, and sees its result beside what it predicted.
await teacher.click('#reveal');
for (const [page, file] of [[onPhone, 'student-class-phone.png'], [onLaptop, 'student-class.png']]) {
    await page.waitForSelector('#prediction', { hidden: true });
    for (let i = 0; i < 12; ++i) {
        await page.click('#Command1'); // ヌペラコ
        await page.click('#Command2'); // ポ　ン
    }
    if (page === onPhone) {
        // The phone's board across the screen, then the graph across it below.
        await page.screenshot({ path: join(docs, 'board-phone.png') });
        await page.tap('#Command8'); // グラフ表示
        await page.waitForSelector('#Form2.active');
        await new Promise((resolve) => setTimeout(resolve, 300));
        await page.screenshot({ path: join(docs, 'graph-phone.png') });
    }
    await page.click('#showClass');
    await page.waitForFunction(() => document.querySelector('#classWindow .predictions canvas')?.dataset.yours);
    await new Promise((resolve) => setTimeout(resolve, 300));
    await page.screenshot({ path: join(docs, file) });
}
await browser.close();
