// Plays the conversations stored in DialogueBox components: types the current line into a text
// entity at the line's speed, shows the speaker, advances on click or after a delay, and spawns
// one button per choice from a prefab under the choices container. It owns no visuals: every
// entity it touches is an existing UI entity referenced by id.
import type { DialogueBoxComponent, DialogueLine, EntityData, ProjectData, SceneData } from '../../shared/types';
import { findSceneEntity } from '../../shared/utils/transforms';
import { RuntimeEntity } from '../core/RuntimeEntity';
import type { RuntimeEntityHooks } from '../core/RuntimeEntityHooks';
import type { InputReader } from '../runtimeSystems';

export interface DialogueApi {
  start(entityId: string): void;
  advance(entityId: string): void;
  choose(entityId: string, choiceId: string): void;
  end(entityId: string): void;
  isActive(entityId: string): boolean;
  currentLineId(entityId: string): string | null;
}

export interface DialogueSystemOptions {
  project: ProjectData;
  scene: SceneData;
  input: Pick<InputReader, 'mouseButtonDown'>;
  onStructureChanged(): void;
  focusEntity?(entityId: string): void;
  // Where a per-frame failure (a text entity without a TextRenderer) is reported, once per text.
  warn?(message: string): void;
}

interface Conversation {
  lineId: string;
  revealedChars: number;
  charTimer: number;
  autoAdvanceTimer: number;
  choiceButtonIds: string[];
}

function dialogueBoxOf(entity: EntityData | undefined): DialogueBoxComponent | undefined {
  if (!entity) return undefined;
  for (const component of entity.components) if (component.type === 'DialogueBox' && component.enabled) return component;
  return undefined;
}

function hasTextRenderer(entity: EntityData): boolean {
  return entity.components.some((component) => component.type === 'TextRenderer');
}

const LEFT_MOUSE_BUTTON = 0;

export class DialogueSystem implements DialogueApi {
  readonly #options: DialogueSystemOptions;
  readonly #conversations = new Map<string, Conversation>();
  readonly #hooks: RuntimeEntityHooks;
  readonly #warned = new Set<string>();
  /** What scripts see as `Dialogue`: the conversation operations, without the runtime's own calls. */
  readonly api: DialogueApi;

  constructor(options: DialogueSystemOptions) {
    this.#options = options;
    this.#hooks = { onStructureChanged: () => options.onStructureChanged() };
    this.api = {
      start: (id) => this.start(id),
      advance: (id) => this.advance(id),
      choose: (id, choiceId) => this.choose(id, choiceId),
      end: (id) => this.end(id),
      isActive: (id) => this.isActive(id),
      currentLineId: (id) => this.currentLineId(id),
    };
  }

  start(entityId: string): void {
    const entity = findSceneEntity(this.#options.scene, entityId);
    const box = dialogueBoxOf(entity);
    if (!entity || !box || !box.startLineId) return;
    this.#activate(entity, true);
    this.#enterLine(entityId, box, box.startLineId);
  }

  advance(entityId: string): void {
    const conversation = this.#conversations.get(entityId);
    const box = dialogueBoxOf(findSceneEntity(this.#options.scene, entityId));
    if (!conversation || !box) return;
    const line = box.lines.find((candidate) => candidate.id === conversation.lineId);
    if (!line) return this.end(entityId);
    if (line.choices.length > 0) return;
    if (conversation.revealedChars < line.text.length) {
      conversation.revealedChars = line.text.length;
      this.#writeText(box, line.text);
      return;
    }
    this.#goTo(entityId, box, line.nextLineId);
  }

  choose(entityId: string, choiceId: string): void {
    const conversation = this.#conversations.get(entityId);
    const box = dialogueBoxOf(findSceneEntity(this.#options.scene, entityId));
    if (!conversation || !box) return;
    const choice = box.lines.find((line) => line.id === conversation.lineId)?.choices.find((candidate) => candidate.id === choiceId);
    if (choice) this.#goTo(entityId, box, choice.nextLineId);
  }

  end(entityId: string): void {
    const conversation = this.#conversations.get(entityId);
    if (conversation) this.#destroyButtons(conversation);
    this.#conversations.delete(entityId);
    const entity = findSceneEntity(this.#options.scene, entityId);
    if (entity) this.#activate(entity, false);
  }

  isActive(entityId: string): boolean {
    return this.#conversations.has(entityId);
  }

  currentLineId(entityId: string): string | null {
    return this.#conversations.get(entityId)?.lineId ?? null;
  }

  update(deltaSeconds: number): void {
    // Most frames have no conversation; the copy below is for ones that end while iterating.
    if (this.#conversations.size === 0) return;
    for (const [entityId, conversation] of [...this.#conversations]) {
      const box = dialogueBoxOf(findSceneEntity(this.#options.scene, entityId));
      if (!box) {
        this.#conversations.delete(entityId);
        continue;
      }
      const line = box.lines.find((candidate) => candidate.id === conversation.lineId);
      if (!line) {
        this.end(entityId);
        continue;
      }
      if (conversation.revealedChars < line.text.length) {
        conversation.charTimer += deltaSeconds * box.typewriterSpeed;
        const revealed = Math.min(line.text.length, Math.floor(conversation.charTimer));
        if (revealed !== conversation.revealedChars) {
          conversation.revealedChars = revealed;
          this.#writeText(box, line.text.slice(0, revealed));
        }
        continue;
      }
      if (line.choices.length > 0) {
        if (conversation.choiceButtonIds.length === 0) this.#spawnChoices(conversation, box, line);
        continue;
      }
      if (box.autoAdvance) {
        conversation.autoAdvanceTimer += deltaSeconds;
        if (conversation.autoAdvanceTimer >= box.autoAdvanceDelay) {
          this.#goTo(entityId, box, line.nextLineId);
          continue;
        }
      }
      if (this.#options.input.mouseButtonDown(LEFT_MOUSE_BUTTON)) this.#goTo(entityId, box, line.nextLineId);
    }
  }

  handleUIEvent(entityId: string, type: string): void {
    if (type !== 'click') return;
    for (const [dialogueId, conversation] of this.#conversations) {
      const position = conversation.choiceButtonIds.indexOf(entityId);
      if (position < 0) continue;
      const box = dialogueBoxOf(findSceneEntity(this.#options.scene, dialogueId));
      const choice = box?.lines.find((line) => line.id === conversation.lineId)?.choices[position];
      if (box && choice) this.#goTo(dialogueId, box, choice.nextLineId);
      return;
    }
  }

  destroy(): void {
    this.#conversations.clear();
  }

  #goTo(entityId: string, box: DialogueBoxComponent, lineId: string | null): void {
    if (lineId === null) this.end(entityId);
    else this.#enterLine(entityId, box, lineId);
  }

  #enterLine(entityId: string, box: DialogueBoxComponent, lineId: string): void {
    const previous = this.#conversations.get(entityId);
    if (previous) this.#destroyButtons(previous);
    const line = box.lines.find((candidate) => candidate.id === lineId);
    if (!line) return this.end(entityId);
    const conversation: Conversation = {
      lineId: line.id,
      revealedChars: box.typewriterSpeed > 0 ? 0 : line.text.length,
      charTimer: 0,
      autoAdvanceTimer: 0,
      choiceButtonIds: [],
    };
    this.#conversations.set(entityId, conversation);
    this.#setEntityText(box.speakerEntityId, line.speaker);
    this.#writeText(box, line.text.slice(0, conversation.revealedChars));
    if (conversation.revealedChars >= line.text.length && line.choices.length > 0) this.#spawnChoices(conversation, box, line);
  }

  #writeText(box: DialogueBoxComponent, text: string): void {
    this.#setEntityText(box.textEntityId, text);
  }

  /** Sets a referenced entity's text; a missing entity is skipped, one without a TextRenderer is reported once. */
  #setEntityText(entityId: string | null, text: string): void {
    if (!entityId) return;
    const entity = findSceneEntity(this.#options.scene, entityId);
    if (!entity) return;
    if (!hasTextRenderer(entity)) {
      const message = `${entity.name} does not have a TextRenderer component`;
      if (!this.#warned.has(message)) {
        this.#warned.add(message);
        (this.#options.warn ?? ((text: string) => console.warn(`[Velto] ${text}`)))(message);
      }
      return;
    }
    this.#view(entity.id).setText(text);
  }

  #spawnChoices(conversation: Conversation, box: DialogueBoxComponent, line: DialogueLine): void {
    const { project, scene } = this.#options;
    if (!box.choicesContainerId || !box.choiceButtonPrefabId) return;
    const prefab = project.prefabs?.find((candidate) => candidate.id === box.choiceButtonPrefabId);
    const container = findSceneEntity(scene, box.choicesContainerId);
    if (!prefab || !container) return;
    const containerView = this.#view(container.id);
    for (const choice of line.choices) {
      const root = containerView.instantiate(prefab, { parent: containerView });
      const rootRecord = findSceneEntity(scene, root.id) as EntityData;
      this.#activate(rootRecord, true);
      const label = this.#findLabel(rootRecord);
      if (label) this.#view(label.id).setText(choice.text);
      conversation.choiceButtonIds.push(root.id);
    }
    const first = conversation.choiceButtonIds[0];
    if (first) this.#options.focusEntity?.(first);
  }

  /** The entity itself when it has a TextRenderer, else the first such descendant, depth first in child order. */
  #findLabel(entity: EntityData): EntityData | undefined {
    if (hasTextRenderer(entity)) return entity;
    for (const childId of entity.children) {
      const child = findSceneEntity(this.#options.scene, childId);
      const found = child ? this.#findLabel(child) : undefined;
      if (found) return found;
    }
    return undefined;
  }

  #destroyButtons(conversation: Conversation): void {
    for (const id of conversation.choiceButtonIds) {
      if (findSceneEntity(this.#options.scene, id)) this.#view(id).destroy();
    }
    conversation.choiceButtonIds = [];
  }

  /** Sets `enabled` on the entity and every descendant (authored disabled descendants too). */
  #activate(entity: EntityData, enabled: boolean): void {
    const visit = (current: EntityData, seen: Set<string>) => {
      if (seen.has(current.id)) return;
      seen.add(current.id);
      current.enabled = enabled;
      for (const childId of current.children) {
        const child = findSceneEntity(this.#options.scene, childId);
        if (child) visit(child, seen);
      }
    };
    visit(entity, new Set());
    this.#options.onStructureChanged();
  }

  #view(id: string): RuntimeEntity {
    return new RuntimeEntity(this.#options.scene, id, this.#hooks);
  }
}
