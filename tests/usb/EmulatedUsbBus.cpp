/*
 * Puts a simulated USB box on the port of a umockdev testbed and takes it off again. Plug builds a
 * new core and handler, ties the handler to a fresh device node path, then adds the sysfs record
 * that makes the box appear; Unplug undoes this in an order that clients can follow. plugged_
 * tells whether the port is taken and which node is in use, and Plug, Unplug, RestrictNode and the
 * destructor all go by it.
 */
#include "EmulatedUsbBus.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// A umockdev record names the device without the /sys prefix, while the uevent and remove calls
// take the full path. Both must name the same port.
constexpr char PortDevicePath[] = "/devices/usb1/1-1";
constexpr char PortSysfsPath[] = "/sys/devices/usb1/1-1";

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  char digits[3];
  for (std::uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", byte);
    text += digits;
  }
  return text;
}

// One configuration with one vendor-specific interface and no endpoints beyond the control pipe.
std::vector<std::uint8_t> ConfigurationDescriptors() {
  // The third and fourth bytes give the total length, 0x0012 = 18: 9 bytes of configuration plus 9
  // of interface. Adding a descriptor means raising it.
  return {0x09, 0x02, 0x12, 0x00, 0x01, 0x01, 0x00, 0x80, 0x32,
          0x09, 0x04, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00};
}

// Takes ownership of error, so the text is copied before the error is freed.
void Check(GError* error, const char* what) {
  if (!error) return;
  const std::string message = std::string(what) + ": " + error->message;
  g_error_free(error);
  throw std::runtime_error(message);
}

}  // namespace

EmulatedUsbBus::EmulatedUsbBus() : testbed_(umockdev_testbed_new()) {}

EmulatedUsbBus::~EmulatedUsbBus() {
  // Unplug still calls into the testbed, so it has to come before the reference is dropped.
  if (plugged_) Unplug();
  g_object_unref(testbed_);
}

std::vector<std::uint8_t> EmulatedUsbBus::DeviceDescriptor(UsbId id) {
  // USB 1.1, vendor-specific class, 64-byte control endpoint, release 0x0001, one configuration.
  std::vector<std::uint8_t> descriptor = {0x12, 0x01, 0x10, 0x01, 0xFF, 0xFF, 0xFF, 0x40, 0,
                                          0,    0,    0,    0x01, 0x00, 0x00, 0x00, 0x00, 0x01};
  // USB sends 16-bit fields low byte first: vendor 0x0547 becomes 0x47, 0x05.
  descriptor[8] = static_cast<std::uint8_t>(id.vendor & 0xFF);
  descriptor[9] = static_cast<std::uint8_t>(id.vendor >> 8);
  descriptor[10] = static_cast<std::uint8_t>(id.product & 0xFF);
  descriptor[11] = static_cast<std::uint8_t>(id.product >> 8);
  return descriptor;
}

EmulatedUsbBus::Box EmulatedUsbBus::Plug(UsbId id) {
  // There is one port, so plugging over a box removes that one first, with its own announcement.
  if (plugged_) Unplug();
  const int address = nextAddress_++;
  char deviceNode[32];
  std::snprintf(deviceNode, sizeof deviceNode, "/dev/bus/usb/001/%03d", address);

  Box box{std::make_shared<EzUsbCoreModel>(), nullptr};
  box.node = std::make_shared<UsbdevfsBoxHandler>(box.core);
  handlers_.push_back(box.node);
  GError* error = nullptr;
  // The handler is attached before the device is added, so that a client reacting to the new
  // device finds its requests answered.
  umockdev_testbed_attach_ioctl(testbed_, deviceNode, box.node->IoctlBase(), &error);
  Check(error, "attaching the box's usbdevfs handler");

  std::vector<std::uint8_t> descriptors = DeviceDescriptor(id);
  const std::vector<std::uint8_t> configuration = ConfigurationDescriptors();
  descriptors.insert(descriptors.end(), configuration.begin(), configuration.end());
  // The sysfs entry as the kernel makes it, all of it there before the device is announced; N: names
  // the node below /dev.
  char record[512];
  // The two descriptor blocks, 18 + 18 bytes, become 72 hex digits and the record some 320
  // characters. snprintf would cut a longer one without an error, so record has to grow with the
  // descriptors.
  std::snprintf(record, sizeof record,
                "P: %s\nN: %s\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=%s\nE: BUSNUM=001\n"
                "E: DEVNUM=%03d\nA: busnum=1\nA: devnum=%d\nA: speed=12\nA: bConfigurationValue=1\n"
                "A: idVendor=%04x\nA: idProduct=%04x\nH: descriptors=%s\n",
                PortDevicePath, deviceNode + std::strlen("/dev/"), deviceNode, address, address, id.vendor,
                id.product, Hex(descriptors).c_str());
  umockdev_testbed_add_from_string(testbed_, record, &error);
  Check(error, "adding the box to the testbed");
  // Set last: if either testbed call throws, the port still counts as empty.
  plugged_ = PluggedBox{deviceNode, box.node};
  return box;
}

void EmulatedUsbBus::Unplug() {
  if (!plugged_) return;
  plugged_->node->Unplug();
  // The event needs the device to be in the testbed still, so it goes out before the removal.
  umockdev_testbed_uevent(testbed_, PortSysfsPath, "remove");
  umockdev_testbed_remove_device(testbed_, PortSysfsPath);
  GError* error = nullptr;
  umockdev_testbed_detach_ioctl(testbed_, plugged_->deviceNode.c_str(), &error);
  // The error is dropped rather than thrown because the destructor comes through here too, and an
  // exception leaving it would end the process.
  if (error) g_error_free(error);
  plugged_.reset();
}

void EmulatedUsbBus::RestrictNode(bool restricted) {
  if (!plugged_) return;
  gchar* root = umockdev_testbed_get_root_dir(testbed_);
  const std::string path = std::string(root) + plugged_->deviceNode;
  g_free(root);
  chmod(path.c_str(), restricted ? 0 : 0644);
}
