// Aims a fling the way a player learns to: the drag's angle chooses the
// throw's horizontal speed (10 m/s at 0 degrees, one less every 9 degrees,
// 4 m/s up), and free fall says where each speed lands. Walls and other
// chestnuts are left out: good enough to choose what to try first.
const PTM = 57, GRAVITY = -23, STEP = 1 / 60, CHESTNUT = 70;

// Where a chestnut hanging at `hang` (design units) lands at the basket's
// rim height when thrown at `vx` m/s.
function landingX(hang, vx) {
  let x = hang[0] / PTM, y = (hang[1] - CHESTNUT / 2) / PTM, vy = 4;
  for (let i = 0; i < 600 && (vy > 0 || y > 1.2); i++) {
    vy += GRAVITY * STEP;
    x += vx * STEP;
    y += vy * STEP;
  }
  return x;
}

// Drags for a chestnut hanging at `hang`, best first: from the middle of
// its picture along the angle whose speed lands nearest the basket's middle.
export function flingsFor(hang, basketMiddle = 3.0) {
  const tries = [];
  for (let vx = 10; vx >= -10; vx--) {
    const degrees = 9 * (10 - vx) + 4.5;
    const from = [hang[0], hang[1] - CHESTNUT / 2];
    const rad = degrees * Math.PI / 180;
    const to = [from[0] + 60 * Math.cos(rad), from[1] + 60 * Math.sin(rad)];
    tries.push({ miss: Math.abs(landingX(hang, vx) - basketMiddle), from, to });
  }
  return tries.sort((a, b) => a.miss - b.miss);
}

// The hang point (top centre) of a chestnut node of the tree dump.
export function hangOf(node) {
  const [w, h] = node.size, [ax, ay] = node.anchor || [0.5, 0.5];
  const [sx, sy] = node.scale || [1, 1];
  return [node.world[0] + (0.5 - ax) * w * sx, node.world[1] + (1 - ay) * h * sy];
}
