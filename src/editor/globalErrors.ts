// Uncaught errors and unhandled rejections anywhere in the page become console
// errors from "Editor", so nothing fails silently.
import { errorMessage } from '../shared/utils/errors';
import { logToEditorConsole } from './store';

export function installGlobalErrorHandlers(target: Window): () => void {
  const onError = (event: ErrorEvent) => {
    logToEditorConsole('error', errorMessage(event.error, event.message || 'Unknown error'), 'Editor');
  };
  const onRejection = (event: PromiseRejectionEvent) => {
    logToEditorConsole('error', errorMessage(event.reason, 'Unhandled promise rejection'), 'Editor');
  };
  target.addEventListener('error', onError);
  target.addEventListener('unhandledrejection', onRejection);
  return () => {
    target.removeEventListener('error', onError);
    target.removeEventListener('unhandledrejection', onRejection);
  };
}
