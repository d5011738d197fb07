import { describe, expect, it } from 'vitest';
import { EventBus, ownedEvents } from './Events';

describe('EventBus', () => {
  it('calls the listeners present at emit time, in registration order, with the payload', () => {
    const bus = new EventBus();
    const calls: string[] = [];
    bus.on('hit', (payload) => {
      calls.push(`first ${String(payload)}`);
      bus.on('hit', () => calls.push('late'));
      bus.off('hit', second);
    });
    const second = () => calls.push('second');
    bus.on('hit', second);
    bus.emit('hit', 3);
    expect(calls).toEqual(['first 3', 'second']);
    calls.length = 0;
    bus.emit('hit', 4);
    expect(calls).toEqual(['first 4', 'late']);
  });

  it('removes exactly one registration through the returned function, every one through off', () => {
    const bus = new EventBus();
    let count = 0;
    const listener = () => (count += 1);
    const removeFirst = bus.on('tick', listener);
    bus.on('tick', listener);
    removeFirst();
    bus.emit('tick');
    expect(count).toBe(1);
    bus.on('tick', listener);
    bus.off('tick', listener);
    bus.emit('tick');
    expect(count).toBe(1);
    expect(bus.listenerCount('tick')).toBe(0);
  });

  it('drops an owner’s registrations only', () => {
    const bus = new EventBus();
    const calls: string[] = [];
    const mine = ownedEvents(bus, 'me');
    mine.on('go', () => calls.push('mine'));
    bus.on('go', () => calls.push('theirs'), 'them');
    bus.removeOwner('me');
    mine.emit('go');
    expect(calls).toEqual(['theirs']);
    bus.clear();
    bus.emit('go');
    expect(calls).toEqual(['theirs']);
  });

  it('lets a listener exception reach the emitter', () => {
    const bus = new EventBus();
    bus.on('bad', () => {
      throw new Error('listener failed');
    });
    expect(() => bus.emit('bad')).toThrow('listener failed');
  });
});
