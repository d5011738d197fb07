export * from './inputBindings';
export * from './inputMigration';
export * from './isProjectData';
export * from './normalizeProjectData';
export * from './ProjectStorage';
export * from './templates';
