import { describe, expect, it } from 'vitest';
import type { DialogueLine } from '../../shared/types';
import { addChoice, addLine, EDITOR_LABEL_LENGTH, INSPECTOR_LABEL_LENGTH, lineLabel, lineSummary, removeLine, targetOptions } from './dialogueModel';

const line = (id: string, text: string, nextLineId: string | null = null, choices: DialogueLine['choices'] = [], speaker = ''): DialogueLine => ({ id, speaker, text, nextLineId, choices });

/** a → b, b offers "back" to a and "on" to c, c ends; a is the start. */
function conversation() {
  return {
    startLineId: 'a',
    lines: [
      line('a', 'Hello', 'b', [], 'Guard'),
      line('b', 'Where to?', 'a', [
        { id: 'back', text: 'Back', nextLineId: 'a' },
        { id: 'on', text: 'On', nextLineId: 'c' },
      ]),
      line('c', 'Bye', null),
    ],
  };
}

/** Every link in the conversation that names a line which is not there. */
function danglingLinks(dialogue: { lines: DialogueLine[] }): string[] {
  const ids = new Set(dialogue.lines.map((entry) => entry.id));
  return dialogue.lines.flatMap((entry) =>
    [entry.nextLineId, ...entry.choices.map((choice) => choice.nextLineId)].filter((target): target is string => target !== null && !ids.has(target)),
  );
}

describe('dialogue line labels', () => {
  it.each([
    [line('x', '  Hello there  ', null, [], 'Guard'), 0, INSPECTOR_LABEL_LENGTH, '1. Guard: Hello there'],
    [line('x', 'A'.repeat(30)), 1, INSPECTOR_LABEL_LENGTH, `2. ${'A'.repeat(24)}…`],
    [line('x', 'A'.repeat(28)), 1, EDITOR_LABEL_LENGTH, `2. ${'A'.repeat(28)}`],
    [line('x', '   '), 2, INSPECTOR_LABEL_LENGTH, 'Line 3'],
    [line('x', '', null, [], 'Ann'), 0, EDITOR_LABEL_LENGTH, '1. Ann: '],
  ])('%o at %i cut to %i reads %s', (entry, index, length, label) => {
    expect(lineLabel(entry, index, length)).toBe(label);
  });

  it('summarises a line for the list', () => {
    expect(lineSummary(line('x', ' Hi ', null, [], 'Guard'))).toBe('Guard: Hi');
    expect(lineSummary(line('x', '  '))).toBe('(empty)');
  });
});

describe('dialogue edits', () => {
  it('removing a line others lead to ends those links there and leaves none dangling', () => {
    const next = removeLine(conversation(), 'a');
    expect(next.lines.map((entry) => entry.id)).toEqual(['b', 'c']);
    expect(next.lines[0].nextLineId).toBeNull();
    expect(next.lines[0].choices.map((choice) => choice.nextLineId)).toEqual([null, 'c']);
    expect(next.startLineId).toBe('b');
    expect(danglingLinks(next)).toEqual([]);
  });

  it('removing a line that is not the start keeps the start; removing the last leaves none', () => {
    expect(removeLine(conversation(), 'c').startLineId).toBe('a');
    let dialogue = conversation();
    for (const id of ['a', 'b', 'c']) dialogue = removeLine(dialogue, id);
    expect(dialogue).toEqual({ startLineId: null, lines: [] });
    expect(removeLine(conversation(), 'zzz')).toEqual(conversation());
  });

  it('adding a line keeps a set start line and gives a dialogue without one its start', () => {
    expect(addLine(conversation()).startLineId).toBe('a');
    const empty = { startLineId: null, lines: [] as DialogueLine[] };
    const added = addLine(empty);
    expect(added.startLineId).toBe(added.lines[0].id);
    expect(added.lines[0]).toMatchObject({ speaker: '', text: 'New line', choices: [], nextLineId: null });
    expect(added.lines[0].id).toMatch(/^dialogue_line_/);
    const withChoice = addChoice(added, added.lines[0].id);
    expect(withChoice.lines[0].choices[0]).toMatchObject({ text: 'Choice', nextLineId: null });
    expect(withChoice.lines[0].choices[0].id).toMatch(/^dialogue_choice_/);
  });

  it('never offers a line as its own target', () => {
    expect(targetOptions(conversation().lines, 'b').map((option) => option.value)).toEqual(['a', 'c']);
  });
});
