// When drawing the editor itself fails, the whole page becomes a recovery
// screen; the console keeps the error and the local workspace is untouched.
import { Component, type ErrorInfo, type ReactNode } from 'react';
import { logToEditorConsole } from './store';
import './ui/tokens.css';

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
      <div role="alert" className="velto-recovery">
        <div className="velto-kicker">EDITOR RECOVERY</div>
        <h1>Velto hit an unexpected error</h1>
        <p className="velto-muted">Your locally saved project has not been deleted. Reload the editor to recover the last saved workspace.</p>
        <pre className="velto-recovery-message">{error.message}</pre>
        <button type="button" className="velto-button velto-button-primary velto-button-large" onClick={() => window.location.reload()}>
          Reload editor
        </button>
      </div>
    );
  }
}
