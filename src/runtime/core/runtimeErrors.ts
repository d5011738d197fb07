// Fixed message texts of the runtime's entity views.

export function entityMissingMessage(entityId: string): string {
  return `Runtime entity ${entityId} no longer exists`;
}
