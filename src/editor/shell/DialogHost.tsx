// Shows the one open dialog, loaded on first use, inside an error boundary.
import { Suspense } from 'react';
import { dialogComponent } from './dialogs';
import { PanelErrorBoundary } from './PanelErrorBoundary';
import { useShellStore } from './shellStore';

export function DialogHost() {
  const id = useShellStore((state) => state.dialog);
  const close = useShellStore((state) => state.closeDialog);
  const Component = id === null ? undefined : dialogComponent(id);
  if (!Component || id === null) return null;
  return (
    <PanelErrorBoundary panel={`The ${id} dialog`}>
      <Suspense fallback={<div className="velto-dialog-backdrop" aria-busy="true" />}>
        <Component key={id} onClose={close} />
      </Suspense>
    </PanelErrorBoundary>
  );
}
