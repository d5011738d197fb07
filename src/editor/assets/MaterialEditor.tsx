// The physics material editor opened over the asset browser: every change goes to the store.
import type { EditorStore } from '../store';
import { Button, Dialog } from '../ui';

export function MaterialEditor({ store, assetId, onClose }: { store: EditorStore; assetId: string; onClose(): void }) {
  const asset = store((state) => state.project.assets.find((candidate) => candidate.id === assetId));
  const material = asset?.physicsMaterial;
  if (!asset || !material) return null;
  const update = (change: Record<string, unknown>) => store.getState().updatePhysicsMaterial(assetId, change);
  const numberField = (label: string, key: 'friction' | 'bounciness' | 'density', min: number, max: number | undefined, step: number) => (
    <label className="velto-form-field">
      <span>{label}</span>
      <input
        className="velto-input"
        type="number"
        aria-label={label}
        min={min}
        max={max}
        step={step}
        value={material[key]}
        onChange={(event) => {
          const value = Number(event.target.value);
          if (event.target.value !== '' && Number.isFinite(value)) update({ [key]: value });
        }}
      />
    </label>
  );
  return (
    <Dialog
      title="Physics Material 2D"
      closeLabel="Close material editor"
      onClose={onClose}
      width={360}
      footer={
        <Button variant="primary" onClick={onClose}>
          Done
        </Button>
      }
    >
      <label className="velto-form-field">
        <span>Name</span>
        <input className="velto-input" aria-label="Name" data-autofocus value={material.name} onChange={(event) => update({ name: event.target.value })} />
      </label>
      {numberField('Friction', 'friction', 0, 1, 0.05)}
      {numberField('Bounciness', 'bounciness', 0, 1, 0.05)}
      {numberField('Density', 'density', 0.0001, undefined, 0.1)}
    </Dialog>
  );
}
