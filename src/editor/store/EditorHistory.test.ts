import { describe, expect, it } from 'vitest';
import { createEmptyProject } from '../../engine/project/templates';
import type { ProjectData } from '../../shared/types';
import { EditorHistory, type HistoryEntry } from './EditorHistory';

function entry(name: string): HistoryEntry {
  const project: ProjectData = { ...createEmptyProject(), name };
  return { project, selectedIds: [name] };
}

describe('EditorHistory', () => {
  it.each([
    { title: 'same key inside the window merges', steps: [['a', 0], ['a', 400]], entries: 1 },
    { title: 'same key after the window starts a new step', steps: [['a', 0], ['a', 501]], entries: 2 },
    { title: 'a run keeps merging while each follows the last within the window', steps: [['a', 0], ['a', 400], ['a', 800], ['a', 1200]], entries: 1 },
    { title: 'different keys never merge', steps: [['a', 0], ['b', 10]], entries: 2 },
    { title: 'no key never merges', steps: [[null, 0], [null, 10]], entries: 2 },
  ] as const)('$title', ({ steps, entries }) => {
    const history = new EditorHistory();
    steps.forEach(([key, at], index) => history.record(entry(`s${index}`), key, at));
    let count = 0;
    let last: HistoryEntry | null = null;
    for (let result = history.undo(entry('now')); result; result = history.undo(entry('now'))) {
      count += 1;
      last = result;
    }
    expect(count).toBe(entries);
    // The state kept for a merged run is the one before its first edit.
    expect(last?.project.name).toBe('s0');
  });

  it('keeps only the newest hundred entries', () => {
    const history = new EditorHistory();
    for (let i = 0; i < 101; i += 1) history.record(entry(`s${i}`), null, i);
    const undone: string[] = [];
    for (let result = history.undo(entry('now')); result; result = history.undo(entry('now'))) undone.push(result.project.name);
    expect(undone).toHaveLength(100);
    expect(undone.at(-1)).toBe('s1');
  });

  it('undo then redo walks back and forth and a new record empties the redo stack', () => {
    const history = new EditorHistory();
    history.record(entry('a'), null, 0);
    const back = history.undo(entry('b'));
    expect(back?.project.name).toBe('a');
    expect(history.canRedo).toBe(true);
    expect(history.redo(entry('a'))?.project.name).toBe('b');
    history.undo(entry('b'));
    history.record(entry('c'), null, 10);
    expect(history.canRedo).toBe(false);
  });

  it('a transaction records its start once, nested begins keep the first, an unchanged one records nothing', () => {
    const history = new EditorHistory();
    const start = entry('start');
    history.begin(start);
    history.begin(entry('inner'));
    expect(history.transactionActive).toBe(true);
    history.record(entry('mid1'), 'k', 0);
    history.record(entry('mid2'), 'k', 1000);
    history.commit(entry('end'));
    expect(history.transactionActive).toBe(false);
    expect(history.undo(entry('end'))?.project.name).toBe('start');
    expect(history.canUndo).toBe(false);

    const quiet = new EditorHistory();
    quiet.begin(start);
    quiet.commit({ project: { ...start.project }, selectedIds: [] });
    expect(quiet.canUndo).toBe(false);
  });

  it('cancel and clear end a transaction without an entry', () => {
    const history = new EditorHistory();
    history.begin(entry('a'));
    history.cancelTransaction();
    history.commit(entry('b'));
    expect(history.canUndo).toBe(false);
    history.record(entry('c'), null, 0);
    history.begin(entry('d'));
    history.clear();
    expect([history.canUndo, history.canRedo, history.transactionActive]).toEqual([false, false, false]);
  });
});
