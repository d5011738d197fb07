import { describe, expect, it } from 'vitest';
import { SpriteValueBlocks } from './spriteValues';

describe('SpriteValueBlocks', () => {
  it('gives each record eight values of its own, all NaN, side by side until a block is full', () => {
    const blocks = new SpriteValueBlocks();
    const records = Array.from({ length: 1025 }, () => ({ values: new Float64Array(0), at: -1 }));
    for (const record of records) {
      blocks.place(record);
      // Written right away, as an apply does: a later record must not start over these.
      record.values.fill(7, record.at, record.at + 8);
    }
    const first = records[0].values;
    expect(records.slice(0, 1024).every((record, index) => record.values === first && record.at === index * 8)).toBe(true);
    expect(records[1024].values).not.toBe(first);
    expect(records[1024].at).toBe(0);
    expect(first.every((value) => value === 7)).toBe(true);

    const fresh = { values: new Float64Array(0), at: -1 };
    blocks.place(fresh);
    expect([...fresh.values.subarray(fresh.at, fresh.at + 8)].every(Number.isNaN)).toBe(true);
    expect(fresh.values).toBe(records[1024].values);
    expect(fresh.at).toBe(8);
  });
});
