// The readable text of the comments above a declaration: comment markers and leading stars
// removed, lines joined with spaces. Shared by the API reference and the MCP server's text.
export function commentText(comments: readonly string[], options: { dropTags?: boolean } = {}): string {
  return comments
    .map((text) =>
      text
        .replace(/^\/\*\*?|\*\/$/g, '')
        .split('\n')
        .map((line) => line.replace(/^\s*(\/\/+|\*)\s?/, '').trim())
        .filter((line) => line && !(options.dropTags && line.startsWith('@')))
        .join(' '),
    )
    .filter(Boolean)
    .join(' ');
}
