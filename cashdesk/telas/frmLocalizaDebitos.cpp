/*
 * Four search dialogs on TfrmLocalizaExterno: funeral orders or sales, funeral sales alone,
 * material rentals and material sales. Each Localiza composes SQL from fixed text picked by the
 * option index, while what the user typed travels as a bound parameter, then passes the rows
 * through Linhas to MostraResultado. Linhas takes fields by position, so each select starts with
 * the id that becomes the row's key and continues in the order of the headers. The two funeral
 * dialogs compare codes as exact numbers through CondicaoNumero; the two material ones match codes
 * as text fragments.
 */
#include "cashdesk/telas/frmLocalizaDebitos.h"

#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/util/Validadores.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

namespace localizaDebitos {

// A code compared as a whole number: a text that is not one finds nothing.
QString CondicaoNumero(const QString &coluna, const QString &texto, QVariantMap &params)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    // An empty text, "12a" or a number beyond 64 bits ends here. "1 = 0" keeps the statement valid
    // after its "where" and returns no rows, so the user gets the usual not-found message.
    if (!ok)
        return QStringLiteral("1 = 0");
    // :n enters params together with the condition that names it. For " 57 " and C.cdContrato the
    // result is "C.cdContrato = :n" with n = 57. coluna is pasted into the SQL, so it must be a
    // fixed column name and not typed text.
    params.insert(QStringLiteral("n"), n);
    return coluna + QStringLiteral(" = :n");
}

// The dialogs without buttons: Enter searches and chooses, Esc cancels.
void SemBotoes(TfrmLocalizaExterno *dlg)
{
    // Hidden before the dialog opens, the buttons stay hidden when it is shown, though they still
    // exist and stay connected. Searching and choosing then rest on the base's event filter for
    // Enter, with the double click as a second way to choose.
    dlg->btnLocaliza->hide();
    dlg->btnOK->hide();
    dlg->btnCancelar->hide();
}

} // namespace localizaDebitos

// ---------------------------------------------------------------- service orders and sales

TfrmLocalizaOS::TfrmLocalizaOS(QWidget *parent)
    : TfrmLocalizaExterno(QStringLiteral("frmLocalizaOS"), QStringLiteral("Localizar Ordem de Serviço"),
                          {QStringLiteral("Código do Contrato"), QStringLiteral("Código da OS/Venda"),
                           QStringLiteral("CPF do Solicitante"), QStringLiteral("CNPJ do Solicitante"),
                           QStringLiteral("Nome do Solicitante"), QStringLiteral("Nome do Falecido")},
                          {QStringLiteral("Nº da OS"), QStringLiteral("Data da OS"), QStringLiteral("Contrato"),
                           QStringLiteral("Nome do Solicitante"), QStringLiteral("Nome do Falecido")},
                          parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("rgFunerario"));
    auto *h = new QHBoxLayout(grupo);
    rdbOS = new QRadioButton(QStringLiteral("OS"), grupo);
    rdbOS->setObjectName(QStringLiteral("rdbOS"));
    rdbVenda = new QRadioButton(QStringLiteral("Venda"), grupo);
    rdbVenda->setObjectName(QStringLiteral("rdbVenda"));
    // Orders are the starting mode. The two buttons exclude each other because they share the
    // parent grupo.
    rdbOS->setChecked(true);
    h->addWidget(rdbOS);
    h->addWidget(rdbVenda);
    h->addStretch();
    // Places the group above the search row built by the base constructor. The cast is unchecked
    // and relies on the dialog's layout being a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, grupo);
    cmbLocalizaPor->setCurrentIndex(1);
    // CPF and CNPJ are typed in their masks; the search takes their digits.
    connect(cmbLocalizaPor, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The base constructor connected its own slot to this signal earlier, and Qt runs slots in
        // connection order: the old mask is cleared first, then this one is set. The other options
        // get an empty mask, which means free text.
        EdtTextoLocaliza->setInputMask(i == 2   ? QStringLiteral("999.999.999-99;_")
                                       : i == 3 ? QStringLiteral("99.999.999/9999-99;_")
                                                : QString());
    });
}

// Reads the radio button at each call and keeps no copy. Localiza asks twice in one search, for
// the SQL and for the not-found message.
bool TfrmLocalizaOS::ModoVenda() const
{
    return rdbVenda->isChecked();
}

void TfrmLocalizaOS::Localiza()
{
    const int opcao = cmbLocalizaPor->currentIndex();
    // A masked field returns its separators too, even when no digit was typed, so trimming is not
    // enough: "111.222.333-44" has to become "11122233344" before it is compared with the stored
    // number.
    const QString texto = (opcao == 2 || opcao == 3) ? util::RetornaNumeros(EdtTextoLocaliza->text())
                                                     : EdtTextoLocaliza->text().trimmed();
    QVariantMap params{{QStringLiteral("t"), texto}};
    QString sql, condicao;
    QStringList colunas;
    // Goes at the end of the select list in both modes, so its value falls under the extra header
    // appended to colunas below. With the other options it is empty and the select stays
    // unchanged.
    const QString cpf = opcao == 2 ? QStringLiteral(", P1.cdCPF") : opcao == 3 ? QStringLiteral(", P1.cdCNPJ") : QString();
    if (!ModoVenda()) {
        // The requester is an inner join, so an order without one is not listed; the deceased and
        // the contract are left joins and may be blank in the row.
        sql = QStringLiteral("select OS.idOS, OS.cdOS, OS.dtOS, C.cdContrato, P1.nmPessoa as nmSolicitante,"
                             " P2.nmPessoa as nmFalecido") + cpf
              + QStringLiteral(" from funOS OS"
                               " join vwPessoa P1 on P1.idPessoa = OS.idSolicitante"
                               " left join vwPessoa P2 on P2.idPessoa = OS.idFalecido"
                               " left join cntContrato C on C.idContrato = OS.idContrato where ");
        switch (opcao) {
        case 0: condicao = localizaDebitos::CondicaoNumero(QStringLiteral("C.cdContrato"), texto, params); break;
        case 1: condicao = localizaDebitos::CondicaoNumero(QStringLiteral("OS.cdOS"), texto, params); break;
        case 2: condicao = QStringLiteral("P1.cdCPF = :t"); break;
        case 3: condicao = QStringLiteral("P1.cdCNPJ = :t"); break;
        case 4: condicao = QStringLiteral("P1.nmPessoa ilike '%' || :t || '%'"); break;
        // Option 5, the name of the deceased. An order without a deceased has a null name here,
        // which ilike does not match, so it drops out even when the text is empty.
        default: condicao = QStringLiteral("P2.nmPessoa ilike '%' || :t || '%'"); break;
        }
        colunas = {QStringLiteral("Nº da OS"), QStringLiteral("Data da OS"), QStringLiteral("Contrato"),
                   QStringLiteral("Nome do Solicitante"), QStringLiteral("Nome do Falecido")};
    } else {
        // The key is now V.idVenda, so what Chave returns belongs to a different table than in the
        // order mode.
        sql = QStringLiteral("select V.idVenda, V.cdVenda, V.dtVenda, OS.cdOS, P1.nmPessoa as nmSolicitante") + cpf
              + QStringLiteral(" from funVenda V"
                               " join vwPessoa P1 on P1.idPessoa = V.idPessoa"
                               " left join funOS OS on OS.idOS = V.idOS where ");
        switch (opcao) {
        case 0: condicao = QStringLiteral("1 = 0"); break;   // a sale has no contract
        case 1: condicao = localizaDebitos::CondicaoNumero(QStringLiteral("V.cdVenda"), texto, params); break;
        case 2: condicao = QStringLiteral("P1.cdCPF = :t"); break;
        case 3: condicao = QStringLiteral("P1.cdCNPJ = :t"); break;
        // Takes options 4 and 5 alike: this query joins a single person, the one of the sale, and
        // has no deceased to search by.
        default: condicao = QStringLiteral("P1.nmPessoa ilike '%' || :t || '%'"); break;
        }
        colunas = {QStringLiteral("Nº da Venda"), QStringLiteral("Data da Venda"), QStringLiteral("OS"),
                   QStringLiteral("Nome do Solicitante")};
    }
    if (opcao == 2)
        colunas << QStringLiteral("CPF do Solicitante");
    else if (opcao == 3)
        colunas << QStringLiteral("CNPJ do Solicitante");
    // The headers are set at each search because both the mode and the option change the columns.
    lista->setHeaderLabels(colunas);
    lista->setColumnWidth(2, 50);
    lista->setColumnWidth(3, 160);
    lista->setColumnWidth(4, 160);
    auto q = db::NovaQuery(sql + condicao, nullptr, params);
    MostraResultado(Linhas(*q), ModoVenda() ? QStringLiteral("Não foi localizada nenhuma Venda.")
                                                             : QStringLiteral("Não foi localizada nenhuma OS."));
}

TfrmLocalizaVenda::TfrmLocalizaVenda(QWidget *parent)
    : TfrmLocalizaExterno(QStringLiteral("frmLocalizaVenda"), QStringLiteral("Localizar Venda"),
                          {QStringLiteral("Venda"), QStringLiteral("OS"), QStringLiteral("Pessoa")},
                          {QStringLiteral("Nº da Venda"), QStringLiteral("Data da Venda"), QStringLiteral("Nº da OS"),
                           QStringLiteral("Nome da Pessoa")},
                          parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    lista->setColumnWidth(2, 50);
    lista->setColumnWidth(3, 160);
}

void TfrmLocalizaVenda::Localiza()
{
    const QString texto = EdtTextoLocaliza->text().trimmed();
    QVariantMap params{{QStringLiteral("t"), texto}};
    QString condicao;
    switch (cmbLocalizaPor->currentIndex()) {
    // Cases 0 and 1 want the exact code, so 12 does not find 120; the person's name matches on any
    // part, ignoring case.
    case 0: condicao = localizaDebitos::CondicaoNumero(QStringLiteral("V.cdVenda"), texto, params); break;
    case 1: condicao = localizaDebitos::CondicaoNumero(QStringLiteral("O.cdOS"), texto, params); break;
    default: condicao = QStringLiteral("P.nmPessoa ilike '%' || :t || '%'"); break;
    }
    // Both joins are left joins, so a sale without an order or a person can still be found by its
    // own code, with those cells blank.
    auto q = db::NovaQuery(QStringLiteral("select V.idVenda, V.cdVenda, V.dtVenda, O.cdOS, P.nmPessoa"
                                          "  from funVenda V"
                                          "  left join funOS O on O.idOS = V.idOS"
                                          "  left join vwPessoa P on P.idPessoa = V.idPessoa"
                                          " where ") + condicao,
                           nullptr, params);
    MostraResultado(Linhas(*q), QStringLiteral("Não foi localizada nenhuma OS."));
}

// ---------------------------------------------------------------- convalescent material

TfrmLocalizaLocacaoMaterial::TfrmLocalizaLocacaoMaterial(QWidget *parent)
    : TfrmLocalizaExterno(QStringLiteral("frmLocalizaLocacaoMaterial"), QStringLiteral("Localizar Locação de Material"),
                          {QStringLiteral("Locação"), QStringLiteral("Contrato"), QStringLiteral("Titular")},
                          {QStringLiteral("Cd. Locação"), QStringLiteral("Cd. Contrato"), QStringLiteral("Titular")}, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    localizaDebitos::SemBotoes(this);
    lista->setColumnWidth(0, 80);
    lista->setColumnWidth(1, 80);
    lista->setColumnWidth(2, 130);
}

void TfrmLocalizaLocacaoMaterial::Localiza()
{
    // Codes are cast to text so that one ilike serves the three options: typing 12 finds the codes
    // 12, 112 and 1234. The entries follow the order of the options in the constructor.
    static const char *const kColunas[] = {"L.cdLocacao::varchar", "C.cdContrato::varchar", "P.nmPessoa"};
    // Keeps the index inside kColunas; a combo with nothing chosen gives -1, which becomes 0.
    const int opcao = qBound(0, cmbLocalizaPor->currentIndex(), 2);
    // The column name comes from the fixed table above and the typed text is bound. An empty text
    // makes the pattern '%%', which matches any value that is not null, and the limit then keeps
    // the 100 lowest rental codes.
    auto q = db::NovaQuery(QStringLiteral("select L.idLocacao, L.cdLocacao, C.cdContrato, P.nmPessoa"
                                          "  from cnvLocacao L"
                                          "  join cntContrato C on C.idContrato = L.idContrato"
                                          "  join vwPessoa P on P.idPessoa = C.idPessoa"
                                          " where ") + QString::fromLatin1(kColunas[opcao])
                               + QStringLiteral(" ilike '%' || :t || '%' order by L.cdLocacao limit 100"),
                           nullptr, {{QStringLiteral("t"), EdtTextoLocaliza->text().trimmed()}});
    MostraResultado(Linhas(*q), QStringLiteral("Nenhuma Locação foi localizada!"));
    // MostraResultado has already put the focus back in the field; emptying it lets the user type
    // a new search at once.
    if (lista->topLevelItemCount() == 0)
        EdtTextoLocaliza->clear();
}

TfrmLocalizaVendaMaterial::TfrmLocalizaVendaMaterial(QWidget *parent)
    : TfrmLocalizaExterno(QStringLiteral("frmLocalizaVendaMaterial"), QStringLiteral("Localizar Venda de Material"),
                          {QStringLiteral("Venda"), QStringLiteral("Contrato"), QStringLiteral("Titular")},
                          {QStringLiteral("Cd. Venda"), QStringLiteral("Cd. Contrato"), QStringLiteral("Comprador")}, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    localizaDebitos::SemBotoes(this);
    lista->setColumnWidth(0, 80);
    lista->setColumnWidth(1, 80);
    lista->setColumnWidth(2, 200);
}

void TfrmLocalizaVendaMaterial::Localiza()
{
    static const char *const kColunas[] = {"V.cdVenda::varchar", "C.cdContrato::varchar", "P.nmPessoa"};
    const int opcao = qBound(0, cmbLocalizaPor->currentIndex(), 2);
    // P is the buyer, from idPossoaCompra, so option 2 searches the name shown under Comprador.
    // The contract is a left join: a sale without one is found by its code or buyer, but not by
    // option 1, where its null code matches nothing.
    auto q = db::NovaQuery(QStringLiteral("select V.idVenda, V.cdVenda, C.cdContrato, P.nmPessoa"
                                          "  from cnvVenda V"
                                          "  left join cntContrato C on C.idContrato = V.idContrato"
                                          "  join vwPessoa P on P.idPessoa = V.idPessoaCompra"
                                          " where ") + QString::fromLatin1(kColunas[opcao])
                               + QStringLiteral(" ilike '%' || :t || '%' order by V.cdVenda limit 100"),
                           nullptr, {{QStringLiteral("t"), EdtTextoLocaliza->text().trimmed()}});
    MostraResultado(Linhas(*q), QStringLiteral("Nenhuma Venda foi localizada!"));
    if (lista->topLevelItemCount() == 0)
        EdtTextoLocaliza->clear();
}

} // namespace cashdesk
