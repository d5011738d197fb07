// The build window as the shell opens it (dialog id "build").
import type { DialogProps } from '../shell/dialogs';
import { useEditorStore } from '../store';
import { BuildWindow } from './BuildWindow';

export default function BuildDialog({ onClose }: DialogProps) {
  return <BuildWindow store={useEditorStore} bridge={typeof window === 'undefined' ? undefined : window.veltoDesktop} onClose={onClose} />;
}
