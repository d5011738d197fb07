export * from './colliders';
export * from './completeComponents';
export * from './factories';
export * from './tilemap';
