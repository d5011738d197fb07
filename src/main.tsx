// Entry of every page. The role choice (editor, game preview, standalone game)
// arrives with the desktop bridge; until then this renders the editor shell.
import { createRoot } from 'react-dom/client';

const root = document.getElementById('root');
if (!root) throw new Error('Editor root element was not found');
createRoot(root).render(<div>Velto</div>);
