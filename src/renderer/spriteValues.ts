// The numbers a sprite's write record last wrote (anchor, position, rotation,
// drawn size, alpha), eight per sprite in shared blocks, in the order the
// records are made. As fields of the record each would be a separate boxed
// number; here a frame that compares them reads them side by side.

// Where each number sits among a sprite's eight values.
export const ANCHOR_X = 0;
export const ANCHOR_Y = 1;
export const X = 2;
export const Y = 3;
export const ROTATION = 4;
export const WIDTH = 5;
export const HEIGHT = 6;
export const ALPHA = 7;
const VALUES_PER_SPRITE = 8;
const SPRITES_PER_BLOCK = 1024;

/** The block of a record not placed yet. */
export const NO_VALUES = new Float64Array(0);

/**
 * Hands out room for one sprite's values at a time from blocks of 1,024 sprites. A full block is
 * left to the records using it and a new one begun.
 */
export class SpriteValueBlocks {
  private block = NO_VALUES;
  private used = 0;

  /** Points the record at room for one more sprite's values, all NaN ("nothing written yet"). */
  place(record: { values: Float64Array; at: number }): void {
    if (this.used === this.block.length) {
      this.block = new Float64Array(SPRITES_PER_BLOCK * VALUES_PER_SPRITE);
      this.used = 0;
    }
    record.values = this.block;
    record.at = this.used;
    this.used += VALUES_PER_SPRITE;
    this.block.fill(NaN, record.at, this.used);
  }
}
