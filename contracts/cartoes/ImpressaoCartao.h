#pragma once
// Member cards: the lists of cards to print and to release, the card's print dataset, the print with
// its stock write-off and the release.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace db { class Query; class Connection; }
namespace report { class Report; }
class TSessaoUsuario;

namespace cartoes {

// A card is paid when its invoice was settled with a value, or is a free card (nothing due, nothing paid).
extern const char *const kCartaoPago;

// Cards waiting to print of a regional and a requesting branch (0: any), oldest request first.
QString SqlListaImpressao(int idRegional, int idFilial, QVariantMap &params);
// Cards to release: held for re-registration, or printed on or after `desde`.
QString SqlListaLiberacao(bool recadastro, const QDate &desde, int idRegional, int idFilial, QVariantMap &params);

// The texts a card prints: those of its type unless the user typed his own.
struct MensagensCartao {
    bool personalizadas = false;
    QString slogan;
    QStringList mensagens;   // five lines
};

// The dataset "Cartao": one row with the card, contract, holder, the chosen branch, the type's (or the
// typed) texts and nmDependente01.. (the chosen living dependants in order, then one blank up to 12).
void MontaQryImpCartao(db::Query &q, int idCartao, int idContrato, const QList<int> &idPessoas, int idFilial,
                       const MensagensCartao &mensagens = {});

// The template of a card: individual, rotated or the common one.
QString ModeloCartao(bool individual, bool rotacionado);

struct ImpressaoCartao {
    int idCartao = 0;
    int idContrato = 0;
    QString cdContrato;
    bool individual = false;
    int idFilial = 0;              // the branch printed on the card and whose stock gives the blank
    QList<int> idPessoas;          // chosen dependants
    bool rotacionado = false;
    bool expedicao = false;
    MensagensCartao mensagens;
    double margemTopo = 0, margemEsquerda = 0;   // millimetres added to the template's margins
};

// Prints one card: in one transaction the stock write-off (one movement of type 12 per card blank
// item at the branch's location), the card recorded as printed and its print; the commit follows the
// print. A stock error or a failed print stops everything (nothing is written, the card stays waiting).
// The movements and the print are dated by the session's server clock. Returns the number of stock
// movements written; throws on any error.
class ImpressoraDeCartao {
public:
    // Sends the prepared card to the printer (default: the default printer).
    std::function<void(report::Report &)> imprime;
    int Imprime(const TSessaoUsuario &sessao, const ImpressaoCartao &c);
};

// Writes the card back as released (waiting to print again). Releasing a printed card needs 105080001.
void LiberaCartao(int idCartao);

// Applies extra margins to a template's root "margins" attribute.
QByteArray AjustaMargens(const QByteArray &xml, double topo, double esquerda);

} // namespace cartoes
