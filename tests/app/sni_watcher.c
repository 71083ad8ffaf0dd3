// A StatusNotifierWatcher for the desktop pet's end-to-end checks: it owns
// org.kde.StatusNotifierWatcher on the session bus and says what happens there on its standard
// output, a line each:
//   ready                              the name is owned: items can register
//   registered <service> <object path> an item registered (the sender's name for a path alone)
//   gone <service> <object path>       the item's connection left the bus
// It tells that a host is registered, so items believe they are shown, and runs until killed.
//   sni_watcher
#include <gio/gio.h>
#include <stdio.h>
#include <string.h>

static const char kInterface[] =
    "<node>"
    "  <interface name='org.kde.StatusNotifierWatcher'>"
    "    <method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
    "    <method name='RegisterStatusNotifierHost'><arg type='s' direction='in'/></method>"
    "    <property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
    "    <property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
    "    <property name='ProtocolVersion' type='i' access='read'/>"
    "    <signal name='StatusNotifierItemRegistered'><arg type='s'/></signal>"
    "    <signal name='StatusNotifierItemUnregistered'><arg type='s'/></signal>"
    "    <signal name='StatusNotifierHostRegistered'/>"
    "  </interface>"
    "</node>";
static const char kWatcherName[] = "org.kde.StatusNotifierWatcher";
static const char kWatcherPath[] = "/StatusNotifierWatcher";
// Where an item is when it registers with its bus name alone.
static const char kDefaultItemPath[] = "/StatusNotifierItem";

// Each registered item as "<service><object path>".
static GPtrArray* items;

static void emit(GDBusConnection* bus, const char* signal, const char* item) {
  g_dbus_connection_emit_signal(bus, NULL, kWatcherPath, kWatcherName, signal,
                                g_variant_new("(s)", item), NULL);
}

static void on_item_vanished(GDBusConnection* bus, const char* service, gpointer data) {
  char* item = data;
  printf("gone %s %s\n", service, item + strlen(service));
  fflush(stdout);
  emit(bus, "StatusNotifierItemUnregistered", item);
  g_ptr_array_remove(items, item);
}

static void register_item(GDBusConnection* bus, const char* sender, const char* argument) {
  const char* service = argument[0] == '/' ? sender : argument;
  const char* path = argument[0] == '/' ? argument : kDefaultItemPath;
  char* item = g_strconcat(service, path, NULL);
  g_ptr_array_add(items, item);
  printf("registered %s %s\n", service, path);
  fflush(stdout);
  emit(bus, "StatusNotifierItemRegistered", item);
  g_bus_watch_name_on_connection(bus, service, G_BUS_NAME_WATCHER_FLAGS_NONE, NULL,
                                 on_item_vanished, item, NULL);
}

static void on_call(GDBusConnection* bus, const char* sender, const char* path,
                    const char* interface, const char* method, GVariant* parameters,
                    GDBusMethodInvocation* invocation, gpointer data) {
  (void)path, (void)interface, (void)data;
  const char* argument = NULL;
  g_variant_get(parameters, "(&s)", &argument);
  if (strcmp(method, "RegisterStatusNotifierItem") == 0) register_item(bus, sender, argument);
  g_dbus_method_invocation_return_value(invocation, NULL);
}

static GVariant* on_get(GDBusConnection* bus, const char* sender, const char* path,
                        const char* interface, const char* property, GError** error,
                        gpointer data) {
  (void)bus, (void)sender, (void)path, (void)interface, (void)error, (void)data;
  if (strcmp(property, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
  if (strcmp(property, "ProtocolVersion") == 0) return g_variant_new_int32(0);
  GVariantBuilder names;
  g_variant_builder_init(&names, G_VARIANT_TYPE("as"));
  for (guint i = 0; i < items->len; ++i) g_variant_builder_add(&names, "s", items->pdata[i]);
  return g_variant_builder_end(&names);
}

static void on_name(GDBusConnection* bus, const char* name, gpointer data) {
  (void)bus, (void)name, (void)data;
  printf("ready\n");
  fflush(stdout);
}

static void on_name_lost(GDBusConnection* bus, const char* name, gpointer loop) {
  (void)bus;
  fprintf(stderr, "sni_watcher: could not own %s\n", name);
  g_main_loop_quit(loop);
}

int main(void) {
  GError* error = NULL;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
  if (!bus) {
    fprintf(stderr, "sni_watcher: %s\n", error->message);
    return 1;
  }
  items = g_ptr_array_new_with_free_func(g_free);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, NULL);
  static const GDBusInterfaceVTable table = {on_call, on_get, NULL, {0}};
  if (!g_dbus_connection_register_object(bus, kWatcherPath, node->interfaces[0], &table, NULL, NULL,
                                         &error)) {
    fprintf(stderr, "sni_watcher: %s\n", error->message);
    return 1;
  }
  GMainLoop* loop = g_main_loop_new(NULL, FALSE);
  g_bus_own_name_on_connection(bus, kWatcherName, G_BUS_NAME_OWNER_FLAGS_NONE, on_name,
                               on_name_lost, loop, NULL);
  g_main_loop_run(loop);
  return 1;
}
