// Project fonts registered with the page's font set under their family name,
// so a TextRenderer naming the family draws with them.
import type { AssetData } from '../shared/types';
import { projectFontFamily, projectFontLabel } from '../engine/assets/fonts';

export { projectFontFamily, projectFontLabel };

interface RegisteredFont {
  src: string;
  face: FontFace | null;
}

export class ProjectFontRegistry {
  private readonly fonts = new Map<string, RegisteredFont>();
  private readonly pending = new Map<string, Promise<void>>();

  /** Registers new fonts, reloads changed ones and drops fonts whose asset went away. */
  async sync(assets: readonly AssetData[]): Promise<void> {
    const fontAssets = assets.filter((asset) => asset.type === 'font');
    const present = new Set(fontAssets.map((asset) => asset.id));
    for (const id of [...this.fonts.keys()]) if (!present.has(id)) this.unregister(id);
    await Promise.all(fontAssets.map((asset) => this.ensure(asset)));
  }

  /** A text that changes whenever a font is added, removed or changes its data. */
  static signature(assets: readonly AssetData[]): string {
    return assets
      .filter((asset) => asset.type === 'font')
      .map((asset) => `${asset.id}:${asset.src.length}:${asset.src.slice(-64)}`)
      .join('|');
  }

  destroy(): void {
    for (const id of [...this.fonts.keys()]) this.unregister(id);
    this.pending.clear();
  }

  private ensure(asset: AssetData): Promise<void> {
    const current = this.fonts.get(asset.id);
    if (current && current.src === asset.src) return this.pending.get(asset.id) ?? Promise.resolve();
    if (current) this.unregister(asset.id);
    const record: RegisteredFont = { src: asset.src, face: null };
    this.fonts.set(asset.id, record);
    const loading = this.loadFace(asset).then((face) => {
      if (this.fonts.get(asset.id) !== record) return;
      record.face = face;
      if (face) document.fonts.add(face);
    });
    this.pending.set(asset.id, loading);
    return loading;
  }

  private async loadFace(asset: AssetData): Promise<FontFace | null> {
    try {
      const face = new FontFace(projectFontFamily(asset), `url(${JSON.stringify(asset.src)})`);
      return await face.load();
    } catch {
      console.warn(`Unable to load font asset ${asset.name}`);
      return null;
    }
  }

  private unregister(id: string): void {
    const record = this.fonts.get(id);
    if (record?.face) document.fonts.delete(record.face);
    this.fonts.delete(id);
    this.pending.delete(id);
  }
}
