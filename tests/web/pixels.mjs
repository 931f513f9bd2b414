// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The one reader of the game's picture: where the paddles and the ball are,
// a region's pixels, where the ball will meet the left paddle. The picture
// is RGBA, 320 x 240, as the canvas gives it. The same code reads it in node
// (a copy of the canvas) and inside the page, where a case watches it frame
// by frame: `readers` is self-contained, so that its source can be put in
// the page (IN_PAGE).

export function readers() {
  // The screen as the program lays it out.
  const SCREEN_W = 320;
  const SCREEN_H = 240;
  // The menu's highlight strips on the screen: x, y of entries 0 to 2, and
  // their size.
  const MENU_ENTRY = [[63, 78], [63, 111], [63, 144]];
  const MENU_STRIP = [150, 16];
  // The paddles' columns on the screen (x 1 and 318 - 11, 11 wide).
  const LEFT_PADDLE_X = [2, 10];
  const RIGHT_PADDLE_X = [309, 317];
  // The court inside the walls and the paddles, where the ball is looked for.
  const COURT = {x0: 14, x1: 306, y0: 14, y1: 226};
  // The rows the ball's centre stays between, bouncing off the walls, and
  // the column where it meets the left paddle.
  const BALL_TOP = 18;
  const BALL_BOTTOM = 222;
  const LEFT_PADDLE_FACE = 18;
  // Fewer of the ball's pixels than this are not the ball.
  const BALL_LEAST = 8;

  const px = (buf, x, y) => {
    const i = (y * SCREEN_W + x) * 4;
    return [buf[i], buf[i + 1], buf[i + 2]];
  };

  // The topmost row of a paddle: its colour in its columns (orange on the
  // left, light blue on the right); -1 when none is seen.
  function paddleTop(buf, side) {
    const [x0, x1] = side === 'left' ? LEFT_PADDLE_X : RIGHT_PADDLE_X;
    for (let y = 0; y < SCREEN_H; ++y)
      for (let x = x0; x <= x1; ++x) {
        const [r, g, b] = px(buf, x, y);
        if (side === 'left' ? r > 180 && b < 90 : b > 200 && g > 150 && r < 150)
          return y;
      }
    return -1;
  }

  // The ball's centre: its light grey pixels inside the court; null when it
  // is not seen.
  function ballAt(buf) {
    let sx = 0, sy = 0, n = 0;
    for (let y = COURT.y0; y < COURT.y1; ++y)
      for (let x = COURT.x0; x < COURT.x1; ++x) {
        const [r, g, b] = px(buf, x, y);
        if (r > 190 && g > 190 && b > 190 && Math.abs(r - b) < 40) {
          sx += x;
          sy += y;
          ++n;
        }
      }
    return n > BALL_LEAST ? {x: sx / n, y: sy / n} : null;
  }

  // Where a ball at `a`, then at `b`, meets the left paddle's face, its
  // bounces off the walls counted; null when it is not coming left.
  function landingRow(a, b) {
    const vx = b.x - a.x;
    const vy = b.y - a.y;
    if (vx >= -0.5)
      return null;
    let y = b.y + vy * (LEFT_PADDLE_FACE - b.x) / vx;
    const span = BALL_BOTTOM - BALL_TOP;
    y = ((y - BALL_TOP) % (2 * span) + 2 * span) % (2 * span);
    return BALL_TOP + (y > span ? 2 * span - y : y);
  }

  // The region's pixels as a string, to see whether it changed.
  function region(buf, x, y, w, h) {
    const parts = [];
    for (let j = y; j < y + h; ++j)
      for (let i = x; i < x + w; ++i)
        parts.push(px(buf, i, j).join(','));
    return parts.join(';');
  }

  // A menu entry's highlight strip (0 to 2), to see whether it is lit.
  const menuStrip = (buf, entry) => region(buf, MENU_ENTRY[entry][0], MENU_ENTRY[entry][1],
                                           MENU_STRIP[0], MENU_STRIP[1]);

  // The canvas's pixels, in the page.
  const canvasPixels = () => {
    const c = document.getElementById('canvas');
    return c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  };

  return {SCREEN_W, SCREEN_H, px, paddleTop, ballAt, landingRow, region, menuStrip, canvasPixels};
}

export const {SCREEN_W, SCREEN_H, px, paddleTop, ballAt, landingRow, region, menuStrip} = readers();

// Put in the page before it loads (Game.open): the same readers there, as
// quorvelReaders.
export const IN_PAGE = 'window.quorvelReaders = (' + readers.toString() + ')();';
