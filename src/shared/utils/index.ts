export * from './animationTiming';
export * from './clone';
export * from './ids';
export * from './layers';
export * from './records';
export * from './transforms';
export * from './viewport';
export * from './errors';
