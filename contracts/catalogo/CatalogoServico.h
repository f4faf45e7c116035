#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QLineEdit;
class TFloatEdt;
namespace db { class Field; }

// What the service catalogue computes and writes besides its screens' own fields.
namespace catalogo {

// Amount of a money edit as the exact text bound to a numeric parameter ("1234.56"); Null when empty.
QVariant ValorParaSql(const QLineEdit *edt);
// A money column as the lists show it ("1.234,56").
QString TextoDoValor(const db::Field &f);
// Shows a numeric column in a money edit.
void MostraValor(TFloatEdt *edt, const db::Field &f);

// Digest of a Word template: the MD5 of its bytes in 32 lower-case hexadecimal characters.
QString Md5DoModelo(const QByteArray &bytes);

// Size of a file as the catalogue lists it ("1024 bytes", "1 KB", "2,5 MB"); sizes are 64-bit.
QString TamanhoDoArquivoTexto(qint64 bytes);

// The plans a service refers to become exactly `planos`: every earlier reference is removed and one is
// written per plan, in one transaction (none ticked: no reference left).
void GravaReferenciasPlano(int idServico, const QList<int> &planos);

// Every service of `servicos` moves into the group `idVevevServico`, in one transaction; services not
// listed keep their group.
void GravaMembrosDoGrupo(int idVevevServico, const QList<int> &servicos);

// Folder of the cloud storage that keeps the services' price-table PDFs.
inline QString PastaAnexosServico() { return QStringLiteral("adm-servicos/"); }

// Folder of the group web server that keeps the cancellation-term documents (storing and deleting).
inline QString PastaTermosCancelamento() { return QStringLiteral("/ArquivosAnexados/TermoCancelamento"); }

} // namespace catalogo
