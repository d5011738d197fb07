// A new script asset record made from a template, not yet compiled.
import type { AssetData } from '../../shared/types';
import { SCRIPT_MIME_TYPE, scriptFileName, withScriptSource } from '../scriptAssets';
import { generateTemplateSource } from '../templates/scriptTemplates';

export function createScriptAsset(name: string, id: string, templateId = 'empty-script'): AssetData {
  const fileName = scriptFileName(name);
  const asset: AssetData = { id, name: fileName, type: 'script', mimeType: SCRIPT_MIME_TYPE, src: '', size: 0 };
  return withScriptSource(asset, generateTemplateSource(templateId, fileName));
}
