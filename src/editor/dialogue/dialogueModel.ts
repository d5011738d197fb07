// The dialogue editor's edits of a Dialogue Box component, as plain functions from one component
// record to the next, and the labels lines are chosen by.
import type { DialogueBoxComponent, DialogueChoice, DialogueLine } from '../../shared/types';
import { createDialogueChoice, createDialogueLine } from '../../engine/components/factories';

export const INSPECTOR_LABEL_LENGTH = 24;
export const EDITOR_LABEL_LENGTH = 28;

/** "<n>. <speaker>: <text…>", the text cut to the length; "Line <n>" when that would be blank. */
export function lineLabel(line: Pick<DialogueLine, 'speaker' | 'text'>, index: number, length: number): string {
  const text = line.text.trim();
  const cut = text.length > length ? `${text.slice(0, length)}…` : text;
  const speaker = line.speaker.trim();
  const body = speaker ? `${speaker}: ${cut}` : cut;
  return body.trim() === '' ? `Line ${index + 1}` : `${index + 1}. ${body}`;
}

/** The list entry of a line: "<speaker>: " when set, then its trimmed text or "(empty)". */
export function lineSummary(line: Pick<DialogueLine, 'speaker' | 'text'>): string {
  const text = line.text.trim() || '(empty)';
  return line.speaker.trim() ? `${line.speaker.trim()}: ${text}` : text;
}

export const newDialogueLine = (): DialogueLine => createDialogueLine('New line');
export const newDialogueChoice = (): DialogueChoice => createDialogueChoice('Choice');

type Dialogue = Pick<DialogueBoxComponent, 'lines' | 'startLineId'>;

/**
 * Appends a line; a set start line stays as it was. A dialogue without a start line (all its lines
 * were removed) starts at the new line, or the conversation could never be started.
 */
export function addLine<T extends Dialogue>(dialogue: T, line: DialogueLine = newDialogueLine()): T {
  return { ...dialogue, lines: [...dialogue.lines, line], startLineId: dialogue.startLineId ?? line.id };
}

export function updateLine<T extends Dialogue>(dialogue: T, lineId: string, update: Partial<Omit<DialogueLine, 'id'>>): T {
  return { ...dialogue, lines: dialogue.lines.map((line) => (line.id === lineId ? { ...line, ...update } : line)) };
}

export function updateChoice<T extends Dialogue>(dialogue: T, lineId: string, choiceId: string, update: Partial<Omit<DialogueChoice, 'id'>>): T {
  const line = dialogue.lines.find((entry) => entry.id === lineId);
  if (!line) return dialogue;
  return updateLine(dialogue, lineId, { choices: line.choices.map((choice) => (choice.id === choiceId ? { ...choice, ...update } : choice)) });
}

export function addChoice<T extends Dialogue>(dialogue: T, lineId: string, choice: DialogueChoice = newDialogueChoice()): T {
  const line = dialogue.lines.find((entry) => entry.id === lineId);
  return line ? updateLine(dialogue, lineId, { choices: [...line.choices, choice] }) : dialogue;
}

export function removeChoice<T extends Dialogue>(dialogue: T, lineId: string, choiceId: string): T {
  const line = dialogue.lines.find((entry) => entry.id === lineId);
  return line ? updateLine(dialogue, lineId, { choices: line.choices.filter((choice) => choice.id !== choiceId) }) : dialogue;
}

/**
 * Removes a line. Every next-line link and choice that led to it ends the conversation instead,
 * so no link is left pointing at nothing; a removed start line hands the start to the first
 * remaining line.
 */
export function removeLine<T extends Dialogue>(dialogue: T, lineId: string): T {
  if (!dialogue.lines.some((line) => line.id === lineId)) return dialogue;
  const unlink = (target: string | null) => (target === lineId ? null : target);
  const lines = dialogue.lines
    .filter((line) => line.id !== lineId)
    .map((line) => ({
      ...line,
      nextLineId: unlink(line.nextLineId),
      choices: line.choices.map((choice) => ({ ...choice, nextLineId: unlink(choice.nextLineId) })),
    }));
  const startLineId = dialogue.startLineId === lineId ? (lines[0]?.id ?? null) : dialogue.startLineId;
  return { ...dialogue, lines, startLineId };
}

/** Choices of a link target for a line: every other line (a line never leads to itself). */
export function targetOptions(lines: readonly DialogueLine[], fromLineId: string): Array<{ value: string; label: string }> {
  return lines.flatMap((line, index) => (line.id === fromLineId ? [] : [{ value: line.id, label: lineLabel(line, index, EDITOR_LABEL_LENGTH) }]));
}
