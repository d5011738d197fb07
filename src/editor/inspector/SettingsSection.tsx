// The inspector with nothing selected: the scene's ambient light, the audio
// mixer, the project's layers and the physics collision matrix.
import { useState, type ReactNode } from 'react';
import { layersCanCollide } from '../../shared/utils/layers';
import type { EditorStore } from '../store';
import { CheckField, ColorField, Hint, NumberField, SliderField } from './fields';

const BUSES = [
  ['music', 'Music'],
  ['sfx', 'SFX'],
  ['ui', 'UI'],
] as const;

function SettingsCard({ title, children, bodyClass = '' }: { title: string; children: ReactNode; bodyClass?: string }) {
  return (
    <section className="velto-card" aria-label={title}>
      <header className="velto-card-header">
        <h3 className="velto-card-title">{title}</h3>
      </header>
      <div className={`velto-card-body ${bodyClass}`}>{children}</div>
    </section>
  );
}

export function SettingsSection({ store }: { store: EditorStore }) {
  const project = store((state) => state.project);
  const [layerName, setLayerName] = useState('');
  const actions = store.getState;
  const scene = project.scenes.find((candidate) => candidate.id === project.activeSceneId);
  const ambient = { ambientColor: '#000000', ambientIntensity: 0, ...scene?.settings };
  const mixer = project.settings.audioMixer ?? { masterVolume: 1, busVolumes: { music: 1, sfx: 1, ui: 1 }, muted: false };
  const layers = project.settings.layers?.length ? project.settings.layers : ['Default'];
  const custom = layers.filter((layer) => layer !== 'Default');
  const addLayer = () => {
    if (layerName.trim()) actions().updateProjectLayers([...custom, layerName]);
    setLayerName('');
  };
  return (
    <div className="velto-settings">
      <SettingsCard title="Ambient Light">
          <ColorField label="Color" value={ambient.ambientColor} onChange={(ambientColor) => actions().updateSceneAmbientLight({ ambientColor })} />
          <NumberField label="Intensity" value={ambient.ambientIntensity} min={0} max={1} step={0.05} onChange={(ambientIntensity) => actions().updateSceneAmbientLight({ ambientIntensity })} />
          <Hint>Darkens this scene before Light 2D entities add their glow. 0 is full-bright.</Hint>
        </SettingsCard>
      <SettingsCard title="Audio Mixer">
          <CheckField label=" Mute all audio" checked={mixer.muted === true} onChange={(muted) => actions().updateAudioMixerSettings({ muted })} />
          <SliderField label="Master" value={mixer.masterVolume} onChange={(masterVolume) => actions().updateAudioMixerSettings({ masterVolume })} />
          {BUSES.map(([bus, label]) => (
            <SliderField key={bus} label={label} value={mixer.busVolumes[bus]} onChange={(volume) => actions().updateAudioMixerSettings({ busVolumes: { [bus]: volume } })} />
          ))}
          <Hint>Author-defined defaults. Players can override these at runtime via the Audio scripting API; their saved choice takes priority.</Hint>
        </SettingsCard>
      <SettingsCard title="Project Layers">
          <div className="velto-tags">
            {layers.map((layer) => (
              <span key={layer} className="velto-chip">
                {layer}
                {layer !== 'Default' && (
                  <button type="button" aria-label={`Remove ${layer} layer`} onClick={() => actions().updateProjectLayers(custom.filter((name) => name !== layer))}>
                    ×
                  </button>
                )}
              </span>
            ))}
          </div>
          <div className="velto-inline">
            <input className="velto-text" placeholder="New layer" aria-label="New layer" value={layerName} onChange={(event) => setLayerName(event.target.value)} onKeyDown={(event) => event.key === 'Enter' && addLayer()} />
            <button type="button" className="velto-button velto-button-small" onClick={addLayer}>
              Add
            </button>
          </div>
        </SettingsCard>
      <SettingsCard title="Physics 2D Collision Matrix" bodyClass="velto-matrix">
        <div role="grid" aria-label="Collision matrix">
          {layers.map((row) => (
            <div key={row} className="velto-matrix-row" role="row">
              <span className="velto-matrix-name">{row}</span>
              {layers.map((column) => (
                <label key={column} className="velto-matrix-cell" title={`${row} ↔ ${column}`}>
                  <input type="checkbox" checked={layersCanCollide(project.settings, row, column)} onChange={(event) => actions().updateCollisionPair(row, column, event.target.checked)} />
                  <span>{column[0]}</span>
                </label>
              ))}
            </div>
          ))}
        </div>
      </SettingsCard>
    </div>
  );
}
