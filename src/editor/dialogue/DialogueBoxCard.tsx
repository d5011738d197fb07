// The inspector's Dialogue Box card: the UI entities that show the conversation, its start line
// and pacing, and the button that opens the Dialogue Editor for its lines.
import { MessageSquare } from 'lucide-react';
import { useState } from 'react';
import { createPortal } from 'react-dom';
import type { DialogueBoxComponent, EngineComponent, EntityData, ProjectData } from '../../shared/types';
import { CheckField, FieldRow, Hint, NumberField, SelectField } from '../inspector/fields';
import { Button } from '../ui';
import { DialogueEditorDialog } from './DialogueEditorDialog';
import { INSPECTOR_LABEL_LENGTH, lineLabel } from './dialogueModel';

function activeSceneEntities(project: ProjectData): EntityData[] {
  return project.scenes.find((scene) => scene.id === project.activeSceneId)?.entities ?? project.scenes[0]?.entities ?? [];
}

function entityChoices(project: ProjectData, has: (entity: EntityData) => boolean) {
  return [{ value: '', label: 'None' }, ...activeSceneEntities(project).filter(has).map((entity) => ({ value: entity.id, label: entity.name }))];
}

const hasComponent = (type: EngineComponent['type']) => (entity: EntityData) => entity.components.some((component) => component.type === type);

export function DialogueBoxCard({ component: c, project, update }: { component: DialogueBoxComponent; project: ProjectData; update(component: EngineComponent): void }) {
  const [editing, setEditing] = useState(false);
  const texts = entityChoices(project, hasComponent('TextRenderer'));
  const panels = entityChoices(project, hasComponent('UIPanel'));
  const startLines = c.lines.length === 0 ? [{ value: '', label: 'No lines' }] : c.lines.map((line, index) => ({ value: line.id, label: lineLabel(line, index, INSPECTOR_LABEL_LENGTH) }));
  return (
    <>
      <SelectField label="Text entity" value={c.textEntityId ?? ''} options={texts} onChange={(id) => update({ ...c, textEntityId: id || null })} />
      <SelectField label="Speaker entity" value={c.speakerEntityId ?? ''} options={texts} onChange={(id) => update({ ...c, speakerEntityId: id || null })} />
      <SelectField label="Choices container" value={c.choicesContainerId ?? ''} options={panels} onChange={(id) => update({ ...c, choicesContainerId: id || null })} />
      <SelectField
        label="Choice button prefab"
        value={c.choiceButtonPrefabId ?? ''}
        options={[{ value: '', label: 'None' }, ...project.prefabs.map((prefab) => ({ value: prefab.id, label: prefab.name }))]}
        onChange={(id) => update({ ...c, choiceButtonPrefabId: id || null })}
      />
      <Hint>Text/Speaker/Choices container should be descendants of this entity so starting and ending the conversation shows and hides them together.</Hint>
      <SelectField label="Start line" value={c.startLineId ?? ''} options={startLines} disabled={c.lines.length === 0} onChange={(id) => update({ ...c, startLineId: id || null })} />
      <NumberField label="Typewriter speed" value={c.typewriterSpeed} min={0} onChange={(typewriterSpeed) => update({ ...c, typewriterSpeed })} />
      <CheckField label=" Auto-advance" checked={c.autoAdvance} onChange={(autoAdvance) => update({ ...c, autoAdvance })} />
      {c.autoAdvance && <NumberField label="Auto-advance delay" value={c.autoAdvanceDelay} min={0} step={0.1} onChange={(autoAdvanceDelay) => update({ ...c, autoAdvanceDelay })} />}
      <FieldRow label="Lines">
        <span className="velto-readout">{c.lines.length}</span>
        <Button icon={<MessageSquare size={12} />} onClick={() => setEditing(true)}>
          Edit Dialogue…
        </Button>
      </FieldRow>
      <Hint>This component shows nothing by itself: scripts drive it through the dialogue interface’s start, advance and choose operations.</Hint>
      {/* The dialog sits over the whole window, not inside the scrolling inspector. */}
      {editing && createPortal(<DialogueEditorDialog dialogue={c} onChange={(next) => update(next)} onClose={() => setEditing(false)} />, document.body)}
    </>
  );
}
