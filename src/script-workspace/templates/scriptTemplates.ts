// The script templates a new script starts from, in the order the create-script dialog lists
// them, and the names a script gets (file and class).
import * as basic from './basicTemplates';
import * as behaviour from './behaviourTemplates';
import * as gameplay from './gameplayTemplates';

export const SCRIPT_TEMPLATE_CATEGORIES = ['Basic', 'Player', 'Camera', 'Gameplay', 'Enemy', 'Utility'] as const;
export type ScriptTemplateCategory = (typeof SCRIPT_TEMPLATE_CATEGORIES)[number];

export interface ScriptTemplate {
  id: string;
  name: string;
  category: ScriptTemplateCategory;
  description: string;
  /** The class and file name suggested for a new script. */
  defaultName: string;
  generate(className: string): string;
}

const template = (
  id: string,
  category: ScriptTemplateCategory,
  name: string,
  defaultName: string,
  description: string,
  generate: (className: string) => string,
): ScriptTemplate => ({ id, name, category, description, defaultName, generate });

export const SCRIPT_TEMPLATES: readonly ScriptTemplate[] = [
  template('empty-script', 'Basic', 'Empty Script', 'NewScript', 'A minimal editable Script with start and update lifecycle methods.', basic.emptyScript),
  template('basic-script', 'Basic', 'Basic Script', 'BasicScript', 'A documented lifecycle starting point with an Inspector property.', basic.basicScript),
  template('game-manager', 'Basic', 'Game Manager', 'GameManager', 'Score, pause, restart, scene changes, and game-over flow without a required singleton.', basic.gameManager),
  template('platformer-controller', 'Player', 'Platformer Controller', 'PlatformerController', 'Capsule-friendly Rigidbody movement, layer-filtered ground raycasts, jumping, sprite flipping, and animation clips.', basic.platformerController),
  template('top-down-controller', 'Player', 'Top-Down Controller', 'TopDownController', 'Normalized four-direction Rigidbody movement with facing and animation clips.', basic.topDownController),
  template('character-health', 'Player', 'Character Health', 'Health', 'Damage, healing, invulnerability, death, and overridable event hooks.', basic.characterHealth),
  template('camera-follow', 'Camera', 'Camera Follow', 'CameraFollow', 'Smooth target following with offset, dead zone, and optional world bounds.', basic.cameraFollow),
  template('camera-shake', 'Camera', 'Camera Shake', 'CameraShake', 'Reusable trauma-style shake that restores the camera to its original position.', basic.cameraShake),
  template('collectible', 'Gameplay', 'Collectible', 'Collectible', 'Trigger collection with score feedback, optional audio, and destruction.', gameplay.collectible),
  template('projectile', 'Gameplay', 'Projectile', 'Projectile', 'Configurable direction, Rigidbody velocity, damage metadata, lifetime, and collision cleanup.', gameplay.projectile),
  template('moving-platform', 'Gameplay', 'Moving Platform', 'MovingPlatform', 'Looping or ping-pong movement between two points with endpoint waits.', gameplay.movingPlatform),
  template('teleporter', 'Gameplay', 'Teleporter', 'Teleporter', 'Moves a matching trigger entrant to a target entity and clears its velocity.', gameplay.teleporter),
  template('scene-transition', 'Gameplay', 'Scene Transition', 'SceneTransition', 'Loads a configured scene when the named entity enters a trigger.', gameplay.sceneTransition),
  template('object-spawner', 'Gameplay', 'Object Spawner', 'Spawner', 'Spawns editable prefab instances at an interval with an active-object limit.', gameplay.objectSpawner),
  template('damage-area', 'Gameplay', 'Damage Area', 'DamageArea', 'Emits a local damage signal when a matching layer enters a trigger.', gameplay.damageArea),
  template('checkpoint', 'Gameplay', 'Checkpoint', 'Checkpoint', 'Publishes checkpoint position through the global event system.', gameplay.checkpoint),
  template('pickup', 'Gameplay', 'Pickup', 'Pickup', 'A tag-filtered pickup that emits payload data and destroys itself.', gameplay.pickup),
  template('enemy-patrol', 'Enemy', 'Enemy Patrol', 'EnemyPatrol', 'Rigidbody patrol between two points with waits, sprite facing, and animation.', behaviour.enemyPatrol),
  template('enemy-follow', 'Enemy', 'Enemy Follow', 'EnemyFollow', 'Chases an Entity reference inside a detection radius and stops at close range.', behaviour.enemyFollow),
  template('basic-enemy-ai', 'Enemy', 'Basic Enemy AI', 'BasicEnemyAI', 'A small patrol/chase state machine suitable for learning and extension.', behaviour.basicEnemyAi),
  template('timer', 'Utility', 'Timer Example', 'TimerExample', 'Demonstrates a Script-owned repeating timer that is cleaned up automatically.', behaviour.timerExample),
  template('destroy-after-time', 'Utility', 'Destroy After Time', 'DestroyAfterTime', 'Destroys its entity after a configurable lifetime.', behaviour.destroyAfterTime),
  template('rotate-object', 'Utility', 'Rotate Object', 'RotateObject', 'Rotates an entity continuously using degrees per second.', behaviour.rotateObject),
  template('event-listener', 'Utility', 'Event Listener', 'EventListener', 'Listens for a global event with automatic Script cleanup.', behaviour.eventListener),
];

/** The template of an id; unknown ids give the empty script. */
export function findScriptTemplate(id: string): ScriptTemplate {
  return SCRIPT_TEMPLATES.find((entry) => entry.id === id) ?? SCRIPT_TEMPLATES[0];
}

const SCRIPT_EXTENSION = /\.(ts|tsx|mts|cts)$/i;
const RESERVED = new Set(
  'break case catch class const continue debugger default delete do else enum export extends false finally for function if import in instanceof new null return super switch this throw true try typeof var void while with'.split(' '),
);

/** The class name of a script name: its word runs joined in upper camel case, made a valid identifier. */
export function scriptClassName(name: string): string {
  const runs = name.trim().replace(SCRIPT_EXTENSION, '').match(/[A-Za-z0-9_$]+/g) ?? [];
  const joined = runs.map((run) => run[0].toUpperCase() + run.slice(1)).join('') || 'NewScript';
  return /^[A-Za-z_$]/.test(joined) && !RESERVED.has(joined.toLowerCase()) ? joined : `Script${joined}`;
}

/** A template's source for a script name (the class is the name's `scriptClassName`). */
export function generateTemplateSource(templateId: string, name: string): string {
  return findScriptTemplate(templateId).generate(scriptClassName(name));
}
