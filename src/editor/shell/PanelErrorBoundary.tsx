// Keeps a failing panel from taking the editor down: the panel shows what went
// wrong and can be retried, the console gets the error, everything else runs on.
import { Component, type ErrorInfo, type ReactNode } from 'react';
import { logToEditorConsole } from '../store';

interface Props {
  panel: string;
  children: ReactNode;
}

interface State {
  error: Error | null;
}

export class PanelErrorBoundary extends Component<Props, State> {
  override state: State = { error: null };

  static getDerivedStateFromError(error: Error): State {
    return { error };
  }

  override componentDidCatch(error: Error, _info: ErrorInfo): void {
    logToEditorConsole('error', `${this.props.panel} failed: ${error.message}`, 'Editor');
  }

  override render(): ReactNode {
    const { error } = this.state;
    if (!error) return this.props.children;
    return (
      <div role="alert" className="velto-panel-failure">
        <strong>{this.props.panel} stopped after an error</strong>
        <span className="velto-muted">{error.message}</span>
        <button type="button" className="velto-button" onClick={() => this.setState({ error: null })}>
          Reload panel
        </button>
      </div>
    );
  }
}
