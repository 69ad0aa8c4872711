-- wrk script: every request is a new sale (its own invoice number) of two products. Each thread
-- numbers its sales under its own tag (an unseeded random number would be the same in every
-- thread); BENCH_TAG keeps several wrk runs against one database apart.
-- The sales are the store's of BENCH_TOKEN, of products BENCH_PRODUCT_A and BENCH_PRODUCT_B; with
-- BENCH_SHOPS ("token,product,product" per store, joined by ";") thread n sells in the store
-- BENCH_SHOP_OFFSET + n of the list (taken round), so shops sell side by side as on a platform of
-- many stores.
local counter = 0
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("thread_tag", (os.getenv("BENCH_TAG") or "") .. "T" .. threads)
  local shops = {}
  for shop in string.gmatch(os.getenv("BENCH_SHOPS") or "", "[^;]+") do
    table.insert(shops, shop)
  end
  local token, a, b = os.getenv("BENCH_TOKEN"), os.getenv("BENCH_PRODUCT_A") or "1",
    os.getenv("BENCH_PRODUCT_B") or "2"
  if #shops > 0 then
    local offset = tonumber(os.getenv("BENCH_SHOP_OFFSET") or "0")
    token, a, b = string.match(shops[(offset + threads - 1) % #shops + 1], "([^,]+),([^,]+),([^,]+)")
  end
  thread:set("token", token)
  thread:set("product_a", a)
  thread:set("product_b", b)
end

function init()
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/json"
  wrk.headers["Authorization"] = "Bearer " .. token
end

request = function()
  counter = counter + 1
  local inv = "INV-BNCH-" .. thread_tag .. "-" .. counter
  local body = '{"items":[{"product_id":' .. product_a .. ',"name":"A","price":10,"quantity":1,'
    .. '"unit":"Pcs","tax_percent":0,"hsn_code":"","discount":0,"total":10},'
    .. '{"product_id":' .. product_b .. ',"name":"B","price":5,"quantity":2,"unit":"Pcs",'
    .. '"tax_percent":0,"hsn_code":"","discount":0,"total":10}],'
    .. '"bill_amount":20,"discount":0,"amount":20,"paid":20,"due":0,"due_amount":0,'
    .. '"payment_method":"Cash","customer_id":null,"customer_name":"Walk-in Customer",'
    .. '"customer_phone":null,"offline_id":"' .. inv .. '","inv_id":"' .. inv .. '","id":"' .. inv
    .. '","date":"2026-03-14","time":"10:15"}'
  return wrk.format(nil, nil, nil, body)
end

local failures = 0
response = function(status)
  if status ~= 200 then failures = failures + 1 end
end

done = function(summary, latency)
  io.write(string.format("checkout: %.0f orders/s, p50 %.1f ms, p99 %.1f ms, non-2xx %d\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(99) / 1000, summary.errors.status))
end
