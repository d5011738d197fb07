// The build window: target, app name and icon, game window, output folder, then one build through
// the host with a running timer and the result or the error.
import { useEffect, useState } from 'react';
import { Apple, Check, CircleCheck, FolderOpen, Globe, Laptop, LoaderCircle, Monitor, Smartphone, TriangleAlert } from 'lucide-react';
import type { VeltoDesktopBridge } from '../../desktop/types';
import type { BuildResult, BuildTarget } from '../../shared/types';
import type { EditorStore } from '../store';
import { Button, Dialog } from '../ui';
import {
  appSectionSubtitle,
  BUILD_TARGET_CHOICES,
  buildingLine,
  failureText,
  footerNote,
  initialOptions,
  isForeignTarget,
  NO_OUTPUT_ERROR,
  NOT_DESKTOP_ERROR,
  ORIENTATION_CHOICES,
  sizeFieldValue,
  startingSceneName,
  successLine,
  type WindowOptions,
} from './buildWindowModel';
import './buildWindow.css';

export type BuildBridge = Pick<VeltoDesktopBridge, 'platform' | 'selectBuildDirectory' | 'buildProject'>;

const TARGET_ICONS: Record<BuildTarget, typeof Globe> = { web: Globe, windows: Monitor, macos: Apple, linux: Laptop, android: Smartphone };
const SOURCE = 'Builder';

function useElapsedSeconds(building: boolean): number {
  const [elapsed, setElapsed] = useState(0);
  useEffect(() => {
    if (!building) return;
    const started = Date.now();
    setElapsed(0);
    const timer = setInterval(() => setElapsed(Math.floor((Date.now() - started) / 1000)), 1000);
    return () => clearInterval(timer);
  }, [building]);
  return elapsed;
}

export function BuildWindow({ store, bridge, onClose }: { store: EditorStore; bridge: BuildBridge | undefined; onClose: () => void }) {
  const project = store((state) => state.project);
  const [options, setOptions] = useState<WindowOptions>(() => initialOptions(store.getState().project));
  const [widthText, setWidthText] = useState(() => String(options.width));
  const [heightText, setHeightText] = useState(() => String(options.height));
  const [outputFolder, setOutputFolder] = useState('');
  const [building, setBuilding] = useState(false);
  const [result, setResult] = useState<BuildResult | null>(null);
  const [error, setError] = useState<string | null>(null);
  const elapsed = useElapsedSeconds(building);

  const target = options.target;
  const width = sizeFieldValue(widthText, 'Width');
  const height = sizeFieldValue(heightText, 'Height');
  // Android ignores the game window, so its fields cannot hold a build back.
  const sizeErrors = target === 'android' ? [] : [width, height].flatMap((field) => ('error' in field ? [field.error] : []));
  const images = project.assets.filter((asset) => asset.type === 'image');
  const icon = images.find((asset) => asset.id === options.iconAssetId);
  const sceneName = startingSceneName(project);
  const change = (update: Partial<WindowOptions>) => setOptions((current) => ({ ...current, ...update }));

  const chooseFolder = async () => {
    if (!bridge) return;
    const chosen = await bridge.selectBuildDirectory().catch(() => null);
    if (chosen) setOutputFolder(chosen);
  };

  const build = async () => {
    if (!bridge) return setError(NOT_DESKTOP_ERROR);
    if (!outputFolder) return setError(NO_OUTPUT_ERROR);
    if (sizeErrors.length > 0) return;
    const current = store.getState().project;
    const sent = {
      ...options,
      ...('value' in width ? { width: width.value } : {}),
      ...('value' in height ? { height: height.value } : {}),
      outputDirectory: outputFolder,
    };
    setBuilding(true);
    setResult(null);
    setError(null);
    const log = store.getState().addConsole;
    log('info', `Building ${current.name} for ${target}…`, SOURCE);
    try {
      const built = await bridge.buildProject({ project: current, options: sent });
      setResult(built);
      log('info', `${target} build completed: ${built.outputPath}`, SOURCE);
    } catch (reason) {
      const text = failureText(reason);
      setError(text);
      log('error', text, SOURCE);
    } finally {
      setBuilding(false);
    }
  };

  const success = result ? successLine(result) : null;
  return (
    <Dialog
      kicker="EXPORT PIPELINE"
      title="Build Project"
      closeLabel="Close build window"
      onClose={onClose}
      busy={building}
      width={820}
      className="velto-build"
      footer={
        <>
          <span className="velto-dialog-footer-note">{footerNote(target)}</span>
          <Button disabled={building} onClick={onClose}>
            Close
          </Button>
          <Button
            variant="primary"
            disabled={building || !bridge || sizeErrors.length > 0}
            icon={building ? <LoaderCircle className="velto-spin" size={14} aria-hidden="true" /> : undefined}
            onClick={() => void build()}
          >
            {building ? 'Building…' : 'Build'}
          </Button>
        </>
      }
    >
      <section className="velto-build-section" aria-labelledby="velto-build-platform">
        <h3 id="velto-build-platform">Platform</h3>
        <p className="velto-muted">Windows uses the bundled portable runner</p>
        <div className="velto-build-targets" role="radiogroup" aria-label="Platform">
          {BUILD_TARGET_CHOICES.map((choice) => {
            const Icon = TARGET_ICONS[choice.id];
            const selected = choice.id === target;
            return (
              <button
                key={choice.id}
                type="button"
                role="radio"
                aria-checked={selected}
                className="velto-build-target"
                data-selected={selected}
                disabled={building}
                onClick={() => change({ target: choice.id })}
              >
                <Icon size={18} aria-hidden="true" />
                <span className="velto-build-target-label">{choice.label}</span>
                <span className="velto-build-target-detail">{choice.detail}</span>
                {isForeignTarget(choice.id, bridge?.platform) && (
                  <span className="velto-build-badge" title="Best built on its target operating system">
                    HOST
                  </span>
                )}
                {selected && <Check className="velto-build-target-check" size={14} aria-hidden="true" />}
              </button>
            );
          })}
        </div>
      </section>

      <p className="velto-build-scene">
        {sceneName !== null ? <CircleCheck size={14} aria-hidden="true" /> : <TriangleAlert size={14} aria-hidden="true" />}
        <span>
          Starting scene: {sceneName ?? 'none — select a scene tab in the editor first'} · this is whichever scene tab is currently open in the
          editor. Switch tabs before building to change it.
        </span>
      </p>

      <div className="velto-build-columns">
        <div className="velto-build-column">
          {target !== 'web' && (
            <section className="velto-build-section" aria-labelledby="velto-build-app">
              <h3 id="velto-build-app">App</h3>
              <p className="velto-muted">{appSectionSubtitle(target)}</p>
              <label className="velto-build-field">
                <span>App name</span>
                <input type="text" value={options.appName ?? ''} placeholder={project.name} disabled={building} onChange={(event) => change({ appName: event.target.value })} />
              </label>
              {target === 'android' && (
                <label className="velto-build-field">
                  <span>Orientation</span>
                  <select value={options.orientation} disabled={building} onChange={(event) => change({ orientation: event.target.value as WindowOptions['orientation'] })}>
                    {ORIENTATION_CHOICES.map((choice) => (
                      <option key={choice.id} value={choice.id}>
                        {choice.label}
                      </option>
                    ))}
                  </select>
                </label>
              )}
              {target === 'windows' ? (
                <p className="velto-muted">
                  The game uses the bundled Velto runner icon. No compiler, no Bun or Node.js and no native tool chain is needed on the build machine.
                </p>
              ) : (
                <>
                  <div className="velto-build-icon-row">
                    <label className="velto-build-field">
                      <span>App icon</span>
                      <select value={options.iconAssetId ?? ''} disabled={building} onChange={(event) => change({ iconAssetId: event.target.value || null })}>
                        <option value="">Velto default icon</option>
                        {images.map((asset) => (
                          <option key={asset.id} value={asset.id}>
                            {asset.name}
                          </option>
                        ))}
                      </select>
                    </label>
                    <div className="velto-build-icon-preview" aria-hidden="true">
                      {icon ? <img src={icon.src} alt="" /> : <span>V</span>}
                    </div>
                  </div>
                  <p className="velto-muted">
                    Square PNG images work best.
                    {target === 'android' && ' Android builds always run fullscreen at the device’s native resolution; window settings below are ignored.'}
                  </p>
                </>
              )}
            </section>
          )}
          {target !== 'android' && (
            <section className="velto-build-section" aria-labelledby="velto-build-window">
              <h3 id="velto-build-window">Game window</h3>
              <p className="velto-muted">Initial viewport</p>
              <div className="velto-build-size">
                <label className="velto-build-field">
                  <span>Width</span>
                  <input type="number" min={320} step={1} value={widthText} disabled={building} aria-invalid={'error' in width} onChange={(event) => setWidthText(event.target.value)} />
                </label>
                <span className="velto-build-times">×</span>
                <label className="velto-build-field">
                  <span>Height</span>
                  <input type="number" min={180} step={1} value={heightText} disabled={building} aria-invalid={'error' in height} onChange={(event) => setHeightText(event.target.value)} />
                </label>
              </div>
              {sizeErrors.map((message) => (
                <p key={message} className="velto-build-field-error" role="alert">
                  {message}
                </p>
              ))}
              <label className="velto-build-check">
                <input type="checkbox" checked={options.fullscreen} disabled={building} onChange={(event) => change({ fullscreen: event.target.checked })} /> Fullscreen
              </label>
              <label className="velto-build-check">
                <input type="checkbox" checked={options.resizable} disabled={building} onChange={(event) => change({ resizable: event.target.checked })} /> Resizable window
              </label>
            </section>
          )}
        </div>
        <div className="velto-build-column">
          <section className="velto-build-section" aria-labelledby="velto-build-output">
            <h3 id="velto-build-output">Output</h3>
            <p className="velto-muted">Managed build directory</p>
            <button type="button" className="velto-button velto-build-folder" disabled={!bridge || building} onClick={() => void chooseFolder()}>
              <FolderOpen size={14} aria-hidden="true" />
              <span>{outputFolder || (bridge ? 'Choose a folder…' : 'Desktop editor required')}</span>
            </button>
            <p className="velto-muted"> Existing Velto builds are replaced safely; unrelated folders are never overwritten.</p>
            {bridge &&
              (target === 'windows' ? (
                <p className="velto-muted">
                  Creates a portable folder containing the game executable and its <code>game</code> data directory.
                </p>
              ) : (
                <p className="velto-muted">
                  Builds run via Bun or Node.js on this machine. If a build won't start, install one of them, or point <code>VELTO_BUN_PATH</code> /{' '}
                  <code>VELTO_NODE_PATH</code> at its executable.
                </p>
              ))}
          </section>
        </div>
      </div>

      {isForeignTarget(target, bridge?.platform) && (
        <p className="velto-build-warning">
          <TriangleAlert size={14} aria-hidden="true" /> Cross-platform packaging depends on host tooling. For release builds, package{' '}
          {BUILD_TARGET_CHOICES.find((choice) => choice.id === target)?.label} on that operating system or CI.
        </p>
      )}
      {target === 'android' && (
        <p className="velto-build-warning">
          <TriangleAlert size={14} aria-hidden="true" /> Android packaging requires the Android SDK and JDK 21. Newer Java releases may not yet be compatible
          with Gradle. The first build also needs network access.
        </p>
      )}
      {building && (
        <p className="velto-build-progress" role="status">
          <LoaderCircle className="velto-spin" size={14} aria-hidden="true" /> {buildingLine(target)} {elapsed}s elapsed.
        </p>
      )}
      {error && (
        <p className="velto-build-error" role="alert">
          {error}
        </p>
      )}
      {success && (
        <div className="velto-build-success" role="status">
          Build complete: <code>{success.outputPath}</code>
          {success.tail}
          {result && result.artifactPaths.length > 0 && (
            <ul className="velto-build-artifacts" aria-label="Build files">
              {result.artifactPaths.map((artifact) => (
                <li key={artifact}>
                  <code>{artifact}</code>
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
    </Dialog>
  );
}
