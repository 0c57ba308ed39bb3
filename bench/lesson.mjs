// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// A question and its answers in a class of 40, over real WebSockets on
// 127.0.0.1 (nuperako-class --school): the teacher asks, all 40 students answer
// at once, the teacher closes the question; every student's window of the class
// is open and the class revealed, so each also hears the class's predictions
// once the question closes. Per cycle (median of CYCLES): the bytes each student
// downloads from the question to a second after its close, the bytes the
// teacher's page downloads meanwhile, and the server's CPU time from the
// question to the last answer acknowledged and counted on the teacher's page.
// Usage: node --experimental-websocket bench/lesson.mjs [CYCLES]   (after scripts/build)

import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

const cycles = Number(process.argv[2] ?? 20);
const STUDENTS = 40;
const PROGRAM = new URL('../build/bin/nuperako-class', import.meta.url).pathname;

const data = await mkdtemp(join(tmpdir(), 'nuperako-bench-'));
const server = spawn(PROGRAM, ['--school', '--students-share-addresses', '--bind', '127.0.0.1', '--port', '0',
    '--data', data], { stdio: ['ignore', 'pipe', 'inherit'] });
const [teachers] = await once(createInterface({ input: server.stdout }), 'line');
const socketUrl = `ws://127.0.0.1:${new URL(teachers).port}/ws`;

// The server's CPU time so far, in ms: every thread's, to the nanosecond.
async function cpuMs() {
    const threads = await readdir(`/proc/${server.pid}/task`);
    const ns = await Promise.all(threads.map(async (t) =>
        Number((await readFile(`/proc/${server.pid}/task/${t}/schedstat`, 'utf8')).split(' ')[0])));
    return ns.reduce((a, b) => a + b, 0) / 1e6;
}

// A page's socket: what it has downloaded, and a wait for a message that passes a test.
function page() {
    const socket = new WebSocket(socketUrl);
    const me = { socket, bytes: 0, waiting: [], last: null };
    socket.addEventListener('message', ({ data: text }) => {
        me.bytes += Buffer.byteLength(text);
        const message = JSON.parse(text);
        me.last = message;
        me.waiting = me.waiting.filter(({ test, resolve }) => !(test(message) && (resolve(message), true)));
    });
    me.send = (message) => socket.send(JSON.stringify(message));
    me.until = (test) => new Promise((resolve) => {
        if (me.last && test(me.last)) resolve(me.last);
        else me.waiting.push({ test, resolve });
    });
    return me;
}
const opened = async (p) => (p.socket.readyState === WebSocket.OPEN ? p : (await once(p.socket, 'open'), p));
// The teacher's view once every student's answer is the option.
const allAnswered = (option) => (m) => m.type === 'class' && m.predictions.open === 0
    && m.predictions.answers[0][option] === STUDENTS;

const teacher = await opened(page());
teacher.send({ type: 'open' });
const { class: code } = await teacher.until((m) => m.type === 'opened');
teacher.send({ type: 'reveal', revealed: true });
const students = await Promise.all(Array.from({ length: STUDENTS }, () => opened(page())));
for (const [i, s] of students.entries()) {
    s.send({ type: 'join', class: code, device: `lesson-student-${String(i).padStart(4, '0')}` });
    await s.until((m) => m.type === 'joined');
    s.send({ type: 'watch', watching: true });
}

const sizes = { student: [], teacher: [], cpu: [], wall: [] };
for (let cycle = 0; cycle < cycles; ++cycle) {
    const before = students.map((s) => s.bytes);
    const teacherBefore = teacher.bytes;
    teacher.send({ type: 'ask', question: 0 });
    await Promise.all(students.map((s) => s.until((m) => m.type === 'lesson' && m.question === 0)));
    const [cpuStart, start] = [await cpuMs(), performance.now()];
    // Every student changes their answer at once (an answer is kept from one asking to the next).
    const option = cycle % 4;
    for (const s of students) s.send({ type: 'predict', question: 0, answer: option });
    await Promise.all([...students.map((s) => s.until((m) => m.type === 'lesson' && m.answer === option)),
        teacher.until(allAnswered(option))]);
    sizes.wall.push(performance.now() - start);
    sizes.cpu.push(await cpuMs() - cpuStart);
    teacher.send({ type: 'closeQuestion' });
    await Promise.all(students.map((s) => s.until((m) => m.type === 'lesson' && m.question === null)));
    await new Promise((resolve) => setTimeout(resolve, 1200)); // the predictions' overview, at most a second later
    sizes.student.push(...students.map((s, i) => s.bytes - before[i]));
    sizes.teacher.push(teacher.bytes - teacherBefore);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`${STUDENTS} students, ${cycles} questions (median of each):`);
console.log(`  a student downloads ${median(sizes.student)} B for a question and its answers (most ${Math.max(...sizes.student)})`);
console.log(`  the teacher's page downloads ${median(sizes.teacher)} B meanwhile`);
console.log(`  40 answers at once: the server's CPU ${median(sizes.cpu).toFixed(0)} ms over ${median(sizes.wall).toFixed(0)} ms`
    + ` to the last one acknowledged and counted (${(100 * median(sizes.cpu) / median(sizes.wall)).toFixed(0)} %)`);
for (const p of [teacher, ...students]) p.socket.close();
server.kill();
await once(server, 'exit');
await rm(data, { recursive: true, force: true });
