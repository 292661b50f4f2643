-- The tile map benchmark's LOVE side, drawn through one SpriteBatch.
--
-- Usage:  love <this dir> SCENE
--   full    80 x 45 cells of 16 x 16 pixels over the whole 1280 x 720 window
--   scroll  160 x 90 cells (four times the area), moved by (3, 2) pixels a
--           frame and wrapping, so that a different part is in view each frame
-- Env:    TILE_FRAMES (600), TILE_WARMUP (60)
--
-- The tile set is a 256 x 256 image of 16 x 16 tiles made in memory, the
-- same pixels the runtime's side of the benchmark makes; cell (x, y) shows
-- tile 1 + (7x + 13y) mod 255; nearest filtering, alpha blending.
-- The batch holds every cell and is filled once; each frame clears, draws
-- the batch at the scroll offset and presents.
--
-- Output, one line: TILEMAP scene=.. cells=.. frames=.. mean_ms=.. draw_ms=.. present_ms=..

local lg = love.graphics
local TILE = 16

local scene, columns, rows, frames, warmup
local batch

local function tilePixel(x, y)
  -- Tile t at column t % 16, row t // 16; a colour that tells tile and pixel.
  local t = math.floor(y / TILE) * 16 + math.floor(x / TILE)
  local px, py = x % TILE, y % TILE
  return ((t * 37) % 256) / 255, ((px * 16) % 256) / 255, ((py * 16 + t) % 256) / 255, 1
end

function love.load(args)
  scene = args[1] or "full"
  frames = tonumber(os.getenv("TILE_FRAMES") or "") or 600
  warmup = tonumber(os.getenv("TILE_WARMUP") or "") or 60
  if scene == "full" then columns, rows = 80, 45 else columns, rows = 160, 90 end
  local data = love.image.newImageData(256, 256)
  data:mapPixel(function(x, y) return tilePixel(x, y) end)
  local image = lg.newImage(data)
  image:setFilter("nearest", "nearest")
  local quads = {}
  for t = 0, 255 do
    quads[t] = lg.newQuad((t % 16) * TILE, math.floor(t / 16) * TILE, TILE, TILE, 256, 256)
  end
  batch = lg.newSpriteBatch(image, columns * rows, "static")
  for y = 0, rows - 1 do
    for x = 0, columns - 1 do
      batch:add(quads[1 + (7 * x + 13 * y) % 255], x * TILE, y * TILE)
    end
  end
end

function love.run()
  love.load(love.arg.parseGameArguments(arg), arg)
  local getTime = love.timer.getTime
  local frame, start = 0, nil
  local drawTime, presentTime = 0, 0
  return function()
    frame = frame + 1
    if frame == warmup + 1 then start = getTime() end
    love.event.pump()
    for name, a in love.event.poll() do
      if name == "quit" then return a or 0 end
    end
    local ox, oy = 0, 0
    if scene == "scroll" then
      ox, oy = -((frame * 3) % 1280), -((frame * 2) % 720)
    end
    local t0 = getTime()
    lg.origin()
    lg.clear(0.1, 0.1, 0.1, 1)
    lg.draw(batch, ox, oy)
    local t1 = getTime()
    lg.present()
    local t2 = getTime()
    if frame > warmup then
      drawTime = drawTime + (t1 - t0)
      presentTime = presentTime + (t2 - t1)
    end
    if frame == warmup + frames then
      local total = getTime() - start
      print(string.format("TILEMAP scene=%s cells=%d frames=%d mean_ms=%.3f draw_ms=%.3f present_ms=%.3f",
                          scene, columns * rows, frames, total * 1000 / frames, drawTime * 1000 / frames,
                          presentTime * 1000 / frames))
      return 0
    end
  end
end
