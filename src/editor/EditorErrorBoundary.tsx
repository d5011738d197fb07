// Catches a render failure anywhere in the editor so the page shows what went
// wrong (and the console keeps it) instead of going blank.
import { Component, type ErrorInfo, type ReactNode } from 'react';
import { logToEditorConsole } from './editorConsole';

interface Props {
  children: ReactNode;
}

interface State {
  error: Error | null;
}

export class EditorErrorBoundary extends Component<Props, State> {
  override state: State = { error: null };

  static getDerivedStateFromError(error: Error): State {
    return { error };
  }

  override componentDidCatch(error: Error, _info: ErrorInfo): void {
    logToEditorConsole('error', error.message, 'Editor');
  }

  override render(): ReactNode {
    const { error } = this.state;
    if (!error) return this.props.children;
    return (
      <div role="alert" className="velto-editor-failure">
        <h1>The editor stopped after an error</h1>
        <p>{error.message}</p>
        <p>Your last saved project and the local workspace are unchanged.</p>
        <button type="button" onClick={() => window.location.reload()}>
          Reload the editor
        </button>
      </div>
    );
  }
}
