/*
 * Adds an entry to a contract's collection history and fills a list with the entries it has. The
 * dialog takes a text and an optional scheduled date, checks the date, and saves through a stored
 * procedure under the idContrato set by the caller. MontaHistoricoCobranca is independent of the
 * dialog: it works on any tree widget it is given, so a caller refreshes its own list with it
 * after the dialog closes with 1.
 */
#include "contracts/cobranca/frmHistoricoCobranca.h"
#include "contracts/contrato/OperacoesContrato.h"

#include "core/ui/RadioGrupo.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Tag.h"
#include "core/util/Validadores.h"
#include "core/ui/LinhaDeBotoes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmEditaHistoricoCobranca::TfrmEditaHistoricoCobranca(QWidget *parent) : TfrmSimples(parent)
{
    SetTag(this, op::IncluirDependentesIlimitados);
    auto *v = IniciaDialogo(QStringLiteral("frmEditaHistoricoCobranca"), QStringLiteral("Incluir Histórico de Cobrança"));
    auto *f = new QFormLayout;
    mmoHistorico = new QPlainTextEdit(this);
    mmoHistorico->setObjectName(QStringLiteral("mmoHistorico"));
    f->addRow(QStringLiteral("Digite o texto:"), mmoHistorico);
    EdtDtAgendado = new QLineEdit(this);
    EdtDtAgendado->setObjectName(QStringLiteral("EdtDtAgendado"));
    EdtDtAgendado->setInputMask(QStringLiteral("99/99/9999;_"));
    f->addRow(QStringLiteral("Dt. Agendado"), EdtDtAgendado);
    v->addLayout(f);
    rgHistorico = new TRadioGrupo(QStringLiteral("Tipo de Histórico"),
                                  {QStringLiteral("Contrato"), QStringLiteral("Resgate"), QStringLiteral("OS")}, this);
    rgHistorico->setObjectName(QStringLiteral("rgHistorico"));
    rgHistorico->setItemIndex(0);
    // The type is shown fixed on the first option; the save sends the contract's id and no type.
    rgHistorico->setEnabled(false);
    v->addWidget(rgHistorico);
    auto *b = new TLinhaDeBotoes(this, {{QStringLiteral("btnSalvar"), QStringLiteral("&Salvar"), 0, &btnSalvar,
                                         [this] { ExecutaAcao([this] { btnSalvarClick(); }); }}});
    b->insertStretch(0);
    v->addLayout(b);
    connect(mmoHistorico, &QPlainTextEdit::textChanged, this, [this] {
        // At most 250 characters, as the history keeps them.
        const QString t = mmoHistorico->toPlainText();
        if (t.size() > 250)
            mmoHistorico->setPlainText(t.left(250));
    });
}

void TfrmEditaHistoricoCobranca::btnSalvarClick()
{
    const QString texto = EdtDtAgendado->text();
    // The mask leaves its slashes in an untouched field, so the text is "//" and not empty.
    // Looking for digits tells a date not given from one given wrongly.
    const bool semDigito = util::RetornaNumeros(texto).isEmpty();
    const QDate agendado = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    // No digits means no scheduled date and passes; 31/02/2024 has digits but is no date, so it is
    // refused and the dialog stays open.
    if (!semDigito && !agendado.isValid()) {
        Local->MSG_OK(QStringLiteral("A daga digitada é inválida."), true);
        EdtDtAgendado->setFocus();
        return;
    }
    TAcao::Proc(QStringLiteral("SPIcomHistoricoCobranca2"),
                {{QStringLiteral("idContrato"), idContrato},
                 {QStringLiteral("dsHistoricoCobranca"), mmoHistorico->toPlainText()},
                 {QStringLiteral("dtAgendado"), semDigito ? QVariant() : QVariant(agendado)},
                 {QStringLiteral("idHistoricoCobranca"), QVariant(), db::ParamDir::Out}});
    Fecha(1);
}

namespace cobranca {

// Fills columns 0 to 4 with entry date, text, scheduled date, login and name; the widget's owner
// sets up the headers for them. The entry's id is kept in the user role of column 0. Without a
// contract the list is just emptied.
void MontaHistoricoCobranca(QTreeWidget *lista, int idContrato)
{
    lista->clear();
    if (idContrato <= 0)
        return;
    db::Query q;
    // The left joins keep an entry whose user or person is not found, with those cells empty.
    // Entries of the same date are ordered by id, so their order does not vary between reloads.
    q.setSQL(QStringLiteral("select H.idHistoricoCobranca, H.dtHistoricoCobranca, H.dsHistoricoCobranca, H.dtAgendado,"
                            " U.nmLogin, P.nmPessoa from comHistoricoCobranca H"
                            " left join segUsuario U on U.idPessoa = H.idUsuario"
                            " left join vwPessoa P on P.idPessoa = H.idUsuario"
                            " where H.idContrato = :c order by H.dtHistoricoCobranca, H.idHistoricoCobranca"));
    q.bind(QStringLiteral("c"), idContrato);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(lista);
        it->setText(0, q.fieldByName(QStringLiteral("dtHistoricoCobranca")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idHistoricoCobranca")).asInteger());
        it->setText(1, q.fieldByName(QStringLiteral("dsHistoricoCobranca")).asString().trimmed());
        const QDate ag = q.fieldByName(QStringLiteral("dtAgendado")).asDate();
        // Without a scheduled date the cell holds one space, so code that tests this column for
        // emptiness has to trim it first.
        it->setText(2, ag.isValid() ? ag.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(" "));
        it->setText(3, q.fieldByName(QStringLiteral("nmLogin")).asString().trimmed());
        it->setText(4, q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed());
    }
}

} // namespace cobranca
