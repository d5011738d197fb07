// Creating or renaming a virtual folder of the asset browser.
import { useState } from 'react';
import { Button, Dialog } from '../ui';

export function FolderDialog({ mode, initialName, onCancel, onConfirm }: { mode: 'create' | 'rename'; initialName: string; onCancel(): void; onConfirm(name: string): void }) {
  const [name, setName] = useState(initialName);
  const blank = name.trim() === '';
  const confirm = () => {
    if (!blank) onConfirm(name);
  };
  return (
    <Dialog
      title={mode === 'create' ? 'Create Folder' : 'Rename Folder'}
      closeLabel="Close folder dialog"
      onClose={onCancel}
      width={380}
      footer={
        <>
          <Button onClick={onCancel}>Cancel</Button>
          <Button variant="primary" disabled={blank} onClick={confirm}>
            {mode === 'create' ? 'Create' : 'Rename'}
          </Button>
        </>
      }
    >
      <label className="velto-form-field">
        <span>Folder name</span>
        <input
          className="velto-input"
          data-autofocus
          aria-label="Folder name"
          value={name}
          onFocus={(event) => event.currentTarget.select()}
          onChange={(event) => setName(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') confirm();
          }}
        />
      </label>
      <p className="velto-muted velto-dialog-hint">Stored virtually inside this Velto project; source files are not moved.</p>
    </Dialog>
  );
}
