// The Dialogue Editor: the lines of one Dialogue Box on the left, the selected line's speaker, text,
// next line or choices on the right. Every edit replaces the whole component through the card's
// update, so quick edits to one dialogue merge into one undo step.
import { Plus, Trash2, X } from 'lucide-react';
import { useState } from 'react';
import type { DialogueBoxComponent, DialogueLine } from '../../shared/types';
import { DraftTextInput, FieldRow, TextField } from '../inspector/fields';
import { Button, Dialog } from '../ui';
import { addChoice, addLine, lineSummary, newDialogueLine, removeChoice, removeLine, targetOptions, updateChoice, updateLine } from './dialogueModel';
import './dialogue.css';

const END = '';

function TargetSelect({ label, value, lines, fromLineId, onChange }: { label: string; value: string | null; lines: readonly DialogueLine[]; fromLineId: string; onChange(id: string | null): void }) {
  const options = targetOptions(lines, fromLineId);
  // A stored link to a line no longer offered (itself) still shows as what it is.
  const known = value === null || options.some((option) => option.value === value);
  return (
    <select className="velto-select" aria-label={label} value={value ?? END} onChange={(event) => onChange(event.target.value || null)}>
      <option value={END}>(End conversation)</option>
      {options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
      {!known && <option value={value}>(missing line)</option>}
    </select>
  );
}

/** Text kept as a draft while typing and stored when focus leaves. */
function LineText({ value, onChange }: { value: string; onChange(text: string): void }) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <textarea
      className="velto-text velto-dialogue-text"
      rows={5}
      aria-label="Text"
      value={draft ?? value}
      onChange={(event) => setDraft(event.target.value)}
      onBlur={() => {
        if (draft !== null && draft !== value) onChange(draft);
        setDraft(null);
      }}
    />
  );
}

function LineFields({ dialogue, line, index, onChange, onRemove }: { dialogue: DialogueBoxComponent; line: DialogueLine; index: number; onChange(next: DialogueBoxComponent): void; onRemove(): void }) {
  return (
    <section className="velto-dialogue-fields" aria-label={`Line ${index + 1}`}>
      <header className="velto-dialogue-fields-header">
        <h3>Line {index + 1}</h3>
        <Button icon={<Trash2 size={12} />} onClick={onRemove}>
          Remove Line
        </Button>
      </header>
      <TextField label="Speaker" placeholder="(none)" value={line.speaker} onChange={(speaker) => onChange(updateLine(dialogue, line.id, { speaker }))} />
      <FieldRow label="Text">
        <LineText key={line.id} value={line.text} onChange={(text) => onChange(updateLine(dialogue, line.id, { text }))} />
      </FieldRow>
      {line.choices.length === 0 && (
        <FieldRow label="Next line">
          <TargetSelect label="Next line" value={line.nextLineId} lines={dialogue.lines} fromLineId={line.id} onChange={(nextLineId) => onChange(updateLine(dialogue, line.id, { nextLineId }))} />
        </FieldRow>
      )}
      <div className="velto-dialogue-choices-header">
        <span>Choices: {line.choices.length}</span>
        <Button icon={<Plus size={12} />} onClick={() => onChange(addChoice(dialogue, line.id))}>
          Add Choice
        </Button>
      </div>
      <ol className="velto-dialogue-choices">
        {line.choices.map((choice, choiceIndex) => (
          <li key={choice.id} className="velto-dialogue-choice">
            <DraftTextInput
              label={`Choice ${choiceIndex + 1} text`}
              placeholder="Choice text"
              value={choice.text}
              onChange={(text) => onChange(updateChoice(dialogue, line.id, choice.id, { text }))}
            />
            <TargetSelect
              label={`Choice ${choiceIndex + 1} target`}
              value={choice.nextLineId}
              lines={dialogue.lines}
              fromLineId={line.id}
              onChange={(nextLineId) => onChange(updateChoice(dialogue, line.id, choice.id, { nextLineId }))}
            />
            <Button variant="ghost" icon={<X size={12} />} aria-label="Remove choice" title="Remove choice" onClick={() => onChange(removeChoice(dialogue, line.id, choice.id))} />
          </li>
        ))}
      </ol>
    </section>
  );
}

export function DialogueEditorDialog({ dialogue, onChange, onClose }: { dialogue: DialogueBoxComponent; onChange(next: DialogueBoxComponent): void; onClose(): void }) {
  const [selectedId, setSelectedId] = useState<string | null>(dialogue.lines[0]?.id ?? null);
  const selectedIndex = Math.max(0, dialogue.lines.findIndex((line) => line.id === selectedId));
  const selected = dialogue.lines[selectedIndex] ?? null;
  const count = dialogue.lines.length;

  return (
    <Dialog
      title="Dialogue Editor"
      kicker={`${count} ${count === 1 ? 'line' : 'lines'}`}
      closeLabel="Close dialogue editor"
      onClose={onClose}
      width={860}
      className="velto-dialogue-dialog"
      footer={
        <Button variant="primary" onClick={onClose}>
          Done
        </Button>
      }
    >
      <div className="velto-dialogue-editor">
        <nav className="velto-dialogue-lines" aria-label="Lines">
          <ol role="listbox" aria-label="Dialogue lines">
            {dialogue.lines.map((line, index) => (
              <li
                key={line.id}
                role="option"
                tabIndex={0}
                aria-selected={line === selected}
                className={`velto-dialogue-line${line === selected ? ' is-selected' : ''}`}
                onClick={() => setSelectedId(line.id)}
                onKeyDown={(event) => (event.key === 'Enter' || event.key === ' ') && setSelectedId(line.id)}
              >
                <span className="velto-dialogue-line-number">{index + 1}</span>
                <span className="velto-dialogue-line-text">{lineSummary(line)}</span>
              </li>
            ))}
          </ol>
          <Button
            icon={<Plus size={12} />}
            onClick={() => {
              const line = newDialogueLine();
              onChange(addLine(dialogue, line));
              setSelectedId(line.id);
            }}
          >
            Add Line
          </Button>
        </nav>
        {selected ? (
          <LineFields
            dialogue={dialogue}
            line={selected}
            index={selectedIndex}
            onChange={onChange}
            onRemove={() => {
              const next = removeLine(dialogue, selected.id);
              onChange(next);
              setSelectedId(next.lines[0]?.id ?? null);
            }}
          />
        ) : (
          <p className="velto-dialogue-empty">No lines yet. Add one to get started.</p>
        )}
      </div>
    </Dialog>
  );
}
