// Stand-ins shown in a dock until the panel that belongs there registers
// itself under the same id.
import { EmptyState, Panel } from '../ui';

export function placeholderPanel(title: string, hint: string) {
  return function PlaceholderPanel() {
    return (
      <Panel title={title}>
        <EmptyState title={title} hint={hint} />
      </Panel>
    );
  };
}
