// A new project from the dialog: the template's document, and for the
// platformer and top-down templates two starter scripts attached in place of
// the built-in controllers.
import type { AssetData, Camera2DComponent, ProjectData, ScriptComponent, ScriptPropertyValue } from '../../shared/types';
import { createProjectFromTemplate } from '../../engine/project/templates';
import { createScript } from '../../engine/components';
import { createId } from '../../shared/utils';
import { starterScriptSource } from './starterScripts';

interface StarterScript {
  entity: string;
  template: string;
  className: string;
  properties: (playerId: string) => Record<string, ScriptPropertyValue>;
}

interface TemplatePlan {
  name: string;
  scripts: StarterScript[];
}

const PLANS: Record<string, TemplatePlan> = {
  platformer: {
    name: 'Platformer Game',
    scripts: [
      { entity: 'Player', template: 'platformer-controller', className: 'PlatformerController', properties: () => ({}) },
      {
        entity: 'Main Camera',
        template: 'camera-follow',
        className: 'CameraFollow',
        properties: (player) => ({ target: player, smoothness: 8, followSpeed: 1000 }),
      },
    ],
  },
  topdown: {
    name: 'Top-Down Game',
    scripts: [
      { entity: 'Player', template: 'top-down-controller', className: 'TopDownController', properties: () => ({}) },
      {
        entity: 'Main Camera',
        template: 'camera-follow',
        className: 'CameraFollow',
        properties: (player) => ({
          target: player,
          smoothness: 9,
          followSpeed: 1000,
          useBounds: true,
          boundsMin: { x: -250, y: -120 },
          boundsMax: { x: 250, y: 120 },
        }),
      },
    ],
  },
};

export type CompileScript = (asset: AssetData) => Promise<AssetData>;

function scriptAsset(className: string, sourceText: string): AssetData {
  return {
    id: createId('asset_script'),
    name: `${className}.ts`,
    type: 'script',
    mimeType: 'text/typescript',
    src: '',
    size: new TextEncoder().encode(sourceText).length,
    sourceText,
  };
}

async function compiledStarter(script: StarterScript, compile: CompileScript): Promise<AssetData> {
  const source = starterScriptSource(script.template, script.className);
  if (source === null) throw new Error(`${script.className} starter script failed to compile: Unknown error`);
  const compiled = await compile(scriptAsset(script.className, source));
  const diagnostics = compiled.diagnostics ?? [];
  if (typeof compiled.compiledSource !== 'string' || diagnostics.length > 0) {
    const detail = diagnostics.length > 0 ? diagnostics.join('\n') : 'Unknown error';
    throw new Error(`${script.className} starter script failed to compile: ${detail}`);
  }
  return compiled;
}

/** The document a new project starts as; throws the dialog's failure texts. */
export async function createProjectFromDialog(templateId: string, compile: CompileScript): Promise<ProjectData> {
  const project = createProjectFromTemplate(templateId);
  const plan = PLANS[templateId];
  if (!plan) return project;
  const assets = await Promise.all(plan.scripts.map((script) => compiledStarter(script, compile)));

  const [first, ...rest] = project.scenes;
  const entities = first.entities.map((entity) => ({
    ...entity,
    components: entity.components.filter(
      (component) => component.type !== 'Script' || !(component.scriptAssetId ?? '').startsWith('builtin:'),
    ),
  }));
  const player = entities.find((entity) => entity.name === 'Player');
  plan.scripts.forEach((script, index) => {
    const target = entities.find((entity) => entity.name === script.entity);
    if (!target) throw new Error(`Starter project entity ${script.entity} was not found`);
    const component: ScriptComponent = { ...createScript(assets[index].id), properties: script.properties(player?.id ?? '') };
    target.components = [
      ...target.components.map((existing) =>
        existing.type === 'Camera2D' ? ({ ...existing, followTargetId: null } as Camera2DComponent) : existing,
      ),
      component,
    ];
  });
  return { ...project, name: plan.name, scenes: [{ ...first, entities }, ...rest], assets: [...project.assets, ...assets] };
}
