// A world text. Its style is rebuilt only when the style's signature changes.
import { Text, TextStyle } from 'pixi.js';
import type { TextRendererComponent, Vector2 } from '../shared/types';
import type { WorldTransform } from '../shared/utils/transforms';
import { DEG_TO_RAD, type RenderObject } from './renderObject';
import { textStyleRecord, textStyleSignature } from './textStyle';

export interface TextDisplay {
  text: Text;
  object: RenderObject;
  signature: string;
  sortingLayer: number;
}

export function createTextDisplay(entityId: string, component: TextRendererComponent, world: WorldTransform, position: Vector2): TextDisplay {
  const record = textStyleRecord(component);
  const signature = textStyleSignature(record);
  const text = new Text({ text: component.text, style: new TextStyle(record), label: entityId });
  const display: TextDisplay = {
    text,
    signature,
    sortingLayer: component.sortingLayer,
    object: { entityId, kind: 'text', origin: 'center', position: { x: 0, y: 0 }, width: 0, height: 0, rotation: 0, sortingLayer: component.sortingLayer, textStyleSignature: signature },
  };
  applyTextDisplay(display, component, world, position);
  Object.assign(display.object, { anchor: { ...component.anchor }, width: text.width, height: text.height, scale: { ...world.scale } });
  return display;
}

export function applyTextDisplay(display: TextDisplay, component: TextRendererComponent, world: WorldTransform, position: Vector2): void {
  const { text } = display;
  const record = textStyleRecord(component);
  const signature = textStyleSignature(record);
  if (signature !== display.signature) {
    text.style = new TextStyle(record);
    display.signature = signature;
    display.object.textStyleSignature = signature;
  }
  if (text.text !== component.text) text.text = component.text;
  text.position.set(position.x, position.y);
  text.rotation = world.rotation * DEG_TO_RAD;
  text.scale.set(world.scale.x, world.scale.y);
  text.anchor.set(component.anchor.x, component.anchor.y);
  text.alpha = component.alpha;
  text.zIndex = component.sortingLayer;
  display.object.position.x = position.x;
  display.object.position.y = position.y;
  display.object.rotation = text.rotation;
}
