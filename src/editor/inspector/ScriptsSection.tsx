// The Scripts section of the inspector: the entity's script components in run
// order, each with its script choice and one editor per declared property.
import { ArrowDown, ArrowUp, CircleHelp, FileCode2, Plus, X } from 'lucide-react';
import type { AssetData, EntityData, ScriptComponent, ScriptPropertyMetadata, ScriptPropertyValue } from '../../shared/types';
import type { EditorStore } from '../store';
import { CheckField, ColorField, NumberField, SelectField, TextField, VectorField, type ChoiceOption } from './fields';
import { scriptDefaults, shownPropertyValue, vectorValue } from './inspectorModel';

const BUILTINS: ChoiceOption<string>[] = [
  { value: 'builtin:platformer-controller', label: 'Platformer Controller' },
  { value: 'builtin:top-down-controller', label: 'Top-down Controller' },
];

export function scriptDisplayName(script: ScriptComponent, assets: readonly AssetData[]): string {
  if (!script.scriptAssetId) return 'Unassigned Script';
  if (script.scriptAssetId.startsWith('builtin:')) return script.scriptAssetId.slice('builtin:'.length);
  return assets.find((asset) => asset.id === script.scriptAssetId)?.name ?? 'Unassigned Script';
}

function PropertyEditor({ meta, value, project, entity, onChange }: { meta: ScriptPropertyMetadata; value: ScriptPropertyValue; project: { assets: readonly AssetData[]; prefabs: ReadonlyArray<{ id: string; name: string }> }; entity: EntityData & { sceneEntities: readonly EntityData[] }; onChange(value: ScriptPropertyValue): void }) {
  const idChoice = (options: ChoiceOption<string>[]) => (
    <SelectField label={meta.label} value={typeof value === 'string' ? value : ''} options={[{ value: '', label: 'None' }, ...options]} onChange={(id) => onChange(id || null)} />
  );
  switch (meta.type) {
    case 'boolean':
      return <CheckField label={meta.label} checked={value === true} onChange={onChange} />;
    case 'vector2':
      return <VectorField label={meta.label} value={vectorValue(value)} step={meta.step ?? 1} onChange={onChange} />;
    case 'color':
      return <ColorField label={meta.label} value={typeof value === 'string' ? value : '#ffffff'} onChange={onChange} />;
    case 'enum':
      return <SelectField label={meta.label} value={String(value ?? '')} options={(meta.options ?? []).map((option) => ({ value: option, label: option }))} onChange={onChange} />;
    case 'entity':
      return idChoice(entity.sceneEntities.filter((other) => other.id !== entity.id).map((other) => ({ value: other.id, label: other.name })));
    case 'prefab':
      return idChoice(project.prefabs.map((prefab) => ({ value: prefab.id, label: prefab.name })));
    case 'texture':
      return idChoice(project.assets.filter((asset) => asset.type === 'image' || asset.type === 'spritesheet').map((asset) => ({ value: asset.id, label: asset.name })));
    case 'audio':
      return idChoice(project.assets.filter((asset) => asset.type === 'audio').map((asset) => ({ value: asset.id, label: asset.name })));
    case 'asset':
      return idChoice(project.assets.filter((asset) => asset.type !== 'script').map((asset) => ({ value: asset.id, label: asset.name })));
    case 'number':
      return <NumberField label={meta.label} value={typeof value === 'number' ? value : 0} min={meta.min} max={meta.max} step={meta.step} onChange={onChange} />;
    default:
      return <TextField label={meta.label} value={typeof value === 'string' ? value : value === null ? '' : String(value)} onChange={onChange} />;
  }
}

export function ScriptsSection({ entity, store, onOpenScript, onHelp }: { entity: EntityData; store: EditorStore; onOpenScript?(assetId: string): void; onHelp?(apiId: string): void }) {
  const project = store((state) => state.project);
  const scripts = entity.components.filter((component): component is ScriptComponent => component.type === 'Script');
  const scriptAssets = project.assets.filter((asset) => asset.type === 'script');
  const sceneEntities = project.scenes.find((scene) => scene.id === project.activeSceneId)?.entities ?? [];
  const actions = store.getState;
  return (
    <section className="velto-scripts" aria-label="Scripts">
      <header className="velto-scripts-header">
        <h3>Scripts</h3>
        <span className="velto-tree-count">{scripts.length}</span>
        {onHelp && (
          <button type="button" className="velto-card-action" aria-label="Help for Script" title="Open Script API documentation" onClick={() => onHelp('Script')}>
            <CircleHelp size={13} />
          </button>
        )}
        <button type="button" className="velto-button velto-button-small" onClick={() => actions().addScriptComponent(entity.id, scriptAssets[0]?.id ?? null)}>
          <Plus size={12} /> Add Script
        </button>
      </header>
      {scripts.length === 0 && <p className="velto-hint">No scripts attached. Scripts execute from top to bottom.</p>}
      {scripts.map((script, index) => {
        const asset = scriptAssets.find((candidate) => candidate.id === script.scriptAssetId);
        const name = scriptDisplayName(script, project.assets);
        const declared = asset?.scriptProperties ?? [];
        const open = () => asset && onOpenScript?.(asset.id);
        return (
          <div key={script.id} className="velto-card velto-script-card">
            <div className="velto-card-header">
              <input type="checkbox" aria-label="Enable script" checked={script.enabled} onChange={(event) => actions().updateComponent(entity.id, { ...script, enabled: event.target.checked })} />
              <FileCode2 size={13} className="velto-card-icon" />
              <button type="button" className="velto-script-name" title={asset ? `Open ${name}` : 'Select a script'} onClick={open} onDoubleClick={open}>
                {name}
              </button>
              <button type="button" className="velto-card-action" aria-label="Run earlier" title="Run earlier" disabled={index === 0} onClick={() => actions().moveScriptComponent(entity.id, script.id, -1)}>
                <ArrowUp size={13} />
              </button>
              <button type="button" className="velto-card-action" aria-label="Run later" title="Run later" disabled={index === scripts.length - 1} onClick={() => actions().moveScriptComponent(entity.id, script.id, 1)}>
                <ArrowDown size={13} />
              </button>
              <button type="button" className="velto-card-action" aria-label="Remove script" title="Remove script" onClick={() => actions().removeScriptComponent(entity.id, script.id)}>
                <X size={13} />
              </button>
            </div>
            <div className="velto-card-body">
              <SelectField
                label="Script"
                value={script.scriptAssetId ?? ''}
                options={[{ value: '', label: 'No script' }, ...BUILTINS, ...scriptAssets.map((candidate) => ({ value: candidate.id, label: candidate.name }))]}
                onChange={(id) => actions().updateComponent(entity.id, { ...script, scriptAssetId: id || null, properties: scriptDefaults(scriptAssets.find((candidate) => candidate.id === id)) })}
              />
              {declared.length === 0 ? (
                <p className="velto-hint">
                  No exposed properties. Add <code>@property()</code> to a field.
                </p>
              ) : (
                declared.map((meta) => (
                  <PropertyEditor
                    key={meta.name}
                    meta={meta}
                    value={shownPropertyValue(meta, script.properties)}
                    project={project}
                    entity={{ ...entity, sceneEntities }}
                    onChange={(value) => actions().updateComponent(entity.id, { ...script, properties: { ...script.properties, [meta.name]: value } })}
                  />
                ))
              )}
              {onOpenScript && asset && (
                <button type="button" className="velto-button velto-button-small" onClick={open}>
                  Open Script
                </button>
              )}
            </div>
          </div>
        );
      })}
    </section>
  );
}
