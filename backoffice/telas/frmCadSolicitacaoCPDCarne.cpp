// The entry form's booklet, card and attachment tabs: their extra controls, what they show and collect,
// the file actions of the attachment tab and what follows a committed save.
#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "core/net/Segredos.h"

#include "backoffice/solicitacao/ArquivosSolicitacao.h"
#include "backoffice/solicitacao/GravacaoSolicitacao.h"
#include "backoffice/solicitacao/SolicitacaoCarne.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/net/Armazenamento.h"
#include "core/ui/MessageSink.h"
#include "registries/enderecos/frmCadastraCEP.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace backoffice;

namespace {

// Builds and fills the extra booklet, card and attachment controls of the request form and looks
// after the files uploaded while it is open. montaExtrasCarne creates the controls,
// mostraExtrasCarne copies a request into them and coletaExtrasCarne reads back the part handled
// here. Attachments live twice, in Dados.anexos.arquivos and as rows of lvAnexoArquivo, and both
// must keep the same order. Uploads go through Arquivos(); aposGravar sets m_gravado, and while
// that is false, closing or destroying the form discards them. A std::exception while discarding
// is turned into the list of files still pending, so none of that kind leaves the destructor.
QStringList DescartaEnvios(TArquivosSolicitacao &a)
{
    try {
        return a.Descarta();
    } catch (const std::exception &) {
        return a.Pendentes();
    }
}

} // namespace

TfrmCadSolicitacaoCPD::~TfrmCadSolicitacaoCPD()
{
    // Destroyed without being closed: the files uploaded meanwhile do not stay in storage.
    if (m_arquivos && !m_gravado)
        DescartaEnvios(*m_arquivos);
}

void TfrmCadSolicitacaoCPD::FormClose(TCloseAction &Action)
{
    TfrmSimples::FormClose(Action);
    // Closed without saving: the files uploaded meanwhile are deleted from storage; the ones the storage
    // kept are told, so they can be removed by hand.
    if (!m_arquivos || m_gravado)
        return;
    // Runs only for an unsaved form that has used Arquivos(); a null m_arquivos means nothing was
    // uploaded, so there is nothing to discard.
    const QStringList falhas = DescartaEnvios(*m_arquivos);
    if (!falhas.isEmpty())
        Local->MSG_OK(QStringLiteral("Arquivos não excluídos do armazenamento:") + QLatin1Char('\n') + falhas.join(QLatin1Char('\n')),
                      true);
}

// Creates the storage connection and the upload list on first use. Code that only wants to know
// whether uploads exist tests m_arquivos directly, so that asking does not create them.
TArquivosSolicitacao &TfrmCadSolicitacaoCPD::Arquivos()
{
    if (!m_arquivos) {
        // The storage must exist before the list built on it. The member order in the class
        // matters too: m_arquivos is declared after m_armazenamento and is therefore destroyed
        // before it.
        m_armazenamento = std::make_unique<net::TArmazenamento>(Local->Armazenamento());
        m_arquivos = std::make_unique<TArquivosSolicitacao>(*m_armazenamento, Local);
    }
    return *m_arquivos;
}

// Extends tabs that already have their layouts. Each group is built only if the layout has the
// expected type; otherwise its pointers stay null, which is what mostraExtrasCarne and
// coletaExtrasCarne test before using them.
void TfrmCadSolicitacaoCPD::montaExtrasCarne()
{
    // Second copy: the contract's latest print.
    if (auto *g = qobject_cast<QFormLayout *>(grpContrato->layout())) {
        lblDataImpressao = new QLabel(grpContrato);
        lblDataImpressao->setObjectName(QStringLiteral("lblDataImpressao"));
        g->insertRow(0, QStringLiteral("ÚLTIMO CONTRATO IMPRESSO EM:"), lblDataImpressao);
        g->addRow(new QLabel(QStringLiteral("Ao Clicar em Gravar Será enviado a Solicitação ao CPD"), grpContrato));
    }
    // Hides the CEP button when boleto is switched off but does not show it when switched on;
    // mostraExtrasCarne decides that, because it also depends on the operation and on the CEP
    // already known.
    auto ajustaBoleto = [this] {
        const bool boleto = rbBoleto->isChecked();
        edtCPF_CNPJ_Boleto->setVisible(boleto);
        edtCEPBoleto->setVisible(boleto);
        if (!boleto)
            BtnbuscaCep->setVisible(false);
    };
    connect(rbBoleto, &QRadioButton::toggled, this, ajustaBoleto);
    connect(chkCarne, &QCheckBox::toggled, this, [this](bool on) {
        edtReferenciaInicial->setEnabled(on);
        rbCarne->setEnabled(on);
        rbBoleto->setEnabled(on);
    });
    // The CEP cannot be typed; it arrives through setText, which also works on a disabled field.
    edtCEPBoleto->setEnabled(false);
    // Held in a member and looked up at each click, so another function can be put in its place
    // without touching the button's connection.
    BuscaCep = [this](int idLogradouro) {
        TfrmCadastraCEP f(this);
        f.idLogradouro = idLogradouro;
        return f.exec() == QDialog::Accepted ? f.TextoCEP() : QString();
    };
    connect(BtnbuscaCep, &QPushButton::clicked, this, [this] {
        // Cabecalho is read at the click, not when the controls are built. An empty answer leaves
        // the CEP already shown.
        const QString cep = BuscaCep ? BuscaCep(Cabecalho.idLogradouroCobra) : QString();
        if (!cep.isEmpty())
            edtCEPBoleto->setText(cep);
    });

    // Card: reference, value, validity, payment form, tick all.
    if (auto *l = qobject_cast<QVBoxLayout *>(tsCartao->layout())) {
        l->insertWidget(0, new QLabel(QStringLiteral("Atenção ! Para cada cartão solicitado será gerada automaticamente uma fatura no "
                                                     "sistema. Por isso, é obrigatória a cobrança do cartão no ato de sua solicitação."),
                                      tsCartao));
        auto *info = new QFormLayout;
        lblValidade = new QLabel(QStringLiteral("Será Definida no Atendimento"), tsCartao);
        lblValidade->setObjectName(QStringLiteral("lblValidade"));
        lblRefCrt = new QLabel(tsCartao);
        lblRefCrt->setObjectName(QStringLiteral("lblRefCrt"));
        lblValor = new QLabel(tsCartao);
        lblValor->setObjectName(QStringLiteral("lblValor"));
        info->addRow(QStringLiteral("Validade: "), lblValidade);
        info->addRow(QStringLiteral("Referência: "), lblRefCrt);
        info->addRow(QStringLiteral("Valor: "), lblValor);
        l->insertLayout(1, info);
        chkMarcar = new QCheckBox(QStringLiteral("Marcar / Desmarcar Todos"), tsCartao);
        chkMarcar->setObjectName(QStringLiteral("chkMarcar"));
        chkMarcar->setChecked(true);
        l->insertWidget(2, chkMarcar);
        // Connected to clicked, not toggled: clicked is not emitted by setChecked, so
        // mostraExtrasCarne can clear this box without unticking the people in the list.
        connect(chkMarcar, &QCheckBox::clicked, this, [this](bool on) {
            for (int i = 0; i < lvPessoasCartao->topLevelItemCount(); ++i)
                lvPessoasCartao->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        });
        rgFormaPagamento = new QGroupBox(QStringLiteral("Forma de Pagamento do Cartão"), tsCartao);
        rgFormaPagamento->setObjectName(QStringLiteral("rgFormaPagamento"));
        auto *fl = new QHBoxLayout(rgFormaPagamento);
        grpFormaPagamento = new QButtonGroup(this);
        const QStringList formas{QStringLiteral("Espécie"), QStringLiteral("Cartão de Crédito"), QStringLiteral("Déposito Bancário")};
        for (int i = 0; i < formas.size(); ++i) {
            auto *b = new QRadioButton(formas[i], rgFormaPagamento);
            // The button id is the position in formas and also the value of cartao.formaPagamento,
            // so 1 is "Cartão de Crédito". Reordering the texts would change what existing values
            // mean.
            grpFormaPagamento->addButton(b, i);
            fl->addWidget(b);
        }
        grpFormaPagamento->button(0)->setChecked(true);
        l->addWidget(rgFormaPagamento);
    }

    // Attachments: the type and the add button.
    if (auto *l = qobject_cast<QVBoxLayout *>(tsAnexoArquivo->layout())) {
        cbbTipoArquivo = new QComboBox(tsAnexoArquivo);
        cbbTipoArquivo->setObjectName(QStringLiteral("cbbTipoArquivo"));
        l->insertWidget(0, cbbTipoArquivo);
        btnIncluirAnexo = new QPushButton(QStringLiteral("Anexar"), tsAnexoArquivo);
        btnIncluirAnexo->setObjectName(QStringLiteral("btnIncluirAnexo"));
        // When the last item of the tab is a horizontal row, the button goes to its left end;
        // otherwise it gets its own place at the bottom.
        if (auto *b = qobject_cast<QHBoxLayout *>(l->itemAt(l->count() - 1)->layout()))
            b->insertWidget(0, btnIncluirAnexo);
        else
            l->addWidget(btnIncluirAnexo);
        connect(btnIncluirAnexo, &QPushButton::clicked, this, [this] { incluiAnexo(); });
    }
    EscolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Todos os arquivos (*.*)"));
    };
}

void TfrmCadSolicitacaoCPD::mostraExtrasCarne(const DadosSolicitacao &d)
{
    // Booklet.
    edtCPF_CNPJ_Boleto->setText(d.carne.cpfCnpjBoleto);
    edtCPF_CNPJ_Boleto->setEnabled(d.carne.cpfBoletoEditavel);
    edtCEPBoleto->setText(d.carne.cepBoleto);
    const bool boleto = d.carne.boleto;
    edtCPF_CNPJ_Boleto->setVisible(boleto);
    edtCEPBoleto->setVisible(boleto);
    // The search is offered only for a new boleto request without a CEP; one made of spaces counts
    // as empty. With getOP 1 or 2 the button stays hidden.
    BtnbuscaCep->setVisible(boleto && getOP == 0 && d.carne.cepBoleto.trimmed().isEmpty());
    edtReferenciaInicial->setEnabled(d.carne.carne || getOP == 0);
    if (lblDataImpressao) {
        // An invalid date leaves the label blank.
        const QDate dt = UltimaImpressaoContrato(&DM->ADOConnection1, idContrato);
        lblDataImpressao->setText(dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    }
    // Card.
    if (lblRefCrt) {
        lblRefCrt->setText(d.cartao.referencia);
        lblValor->setText(d.cartao.valor);
        lblValidade->setText(d.cartao.validade.isEmpty() ? QStringLiteral("Será Definida no Atendimento") : d.cartao.validade);
        // button() returns null for an id outside 0 to 2, and the current choice then stays.
        if (grpFormaPagamento->button(d.cartao.formaPagamento))
            grpFormaPagamento->button(d.cartao.formaPagamento)->setChecked(true);
        if (getOP == 0 && d.cartao.retirada < 0) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted while all are cleared. A new request with retirada below 0 thus starts with
            // no option selected.
            grpRetirada->setExclusive(false);
            for (QAbstractButton *b : grpRetirada->buttons())
                b->setChecked(false);
            grpRetirada->setExclusive(true);
        }
        if (getOP == 1)
            chkMarcar->setChecked(false);
    }
    // Attachment types, rebuilt each time.
    if (cbbTipoArquivo) {
        // Cleared first so that showing another request does not repeat the types. Entry 0 is the
        // prompt, which incluiAnexo refuses.
        cbbTipoArquivo->clear();
        cbbTipoArquivo->addItem(QStringLiteral("--Selecione o Tipo de Arquivo a Inserir"), 0);
        auto q = db::NovaQuery(QStringLiteral("select idTipoArquivo, nmTipoArquivo from cntTipoArquivo order by nmTipoArquivo"),
                               &DM->ADOConnection1);
        for (; !q->eof(); q->next())
            cbbTipoArquivo->addItem(q->fieldByName(QStringLiteral("nmTipoArquivo")).asString().trimmed(),
                                    q->fieldByName(QStringLiteral("idTipoArquivo")).asInteger());
    }
}

void TfrmCadSolicitacaoCPD::coletaExtrasCarne(DadosSolicitacao &d) const
{
    // This flag is carried over from Dados instead of being read back from the field's enabled
    // state.
    d.carne.cpfBoletoEditavel = Dados.carne.cpfBoletoEditavel;
    // checkedId is -1 when nothing is selected; max turns that into 0, "Espécie".
    if (grpFormaPagamento)
        d.cartao.formaPagamento = std::max(0, grpFormaPagamento->checkedId());
}

// Uploads at once, before the request is saved; the file is then recorded in Dados and in the
// list.
void TfrmCadSolicitacaoCPD::incluiAnexo()
{
    // Index 0 is the prompt and -1 an empty combo box; both mean no type was chosen.
    if (cbbTipoArquivo->currentIndex() <= 0) {
        Local->MSG_OK(QStringLiteral("Informe o tipo do Arquivo!"));
        cbbTipoArquivo->setFocus();
        return;
    }
    if (m_arquivos && m_arquivos->EmProcesso()) {
        Local->MSG_OK(TArquivosSolicitacao::MensagemEmProcesso(), true);
        return;
    }
    const QString arquivo = EscolheArquivo ? EscolheArquivo() : QString();
    if (arquivo.isEmpty())
        return;
    btnIncluirAnexo->setText(QStringLiteral("Aguarde..."));
    btnIncluirAnexo->setEnabled(false);
    btnExcluirAnexo->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // If the upload throws, neither Dados nor the list has been touched yet.
        const ArquivoEnviado a = Arquivos().Envia(arquivo);
        // Takes in what the user has entered so far before the new attachment is appended to
        // Dados.
        Dados = Coleta();
        AnexoArquivo x;
        x.nmArquivo = a.nmArquivo;
        x.dsCaminho = a.dsCaminho;
        x.dsTamanho = a.dsTamanho;
        x.idTipoArquivo = cbbTipoArquivo->currentData().toInt();
        x.nmTipoArquivo = cbbTipoArquivo->currentText();
        Dados.anexos.arquivos.append(x);
        // Added at the end, like the entry in Dados, so row and index still match for excluiAnexo.
        new QTreeWidgetItem(lvAnexoArquivo, {x.nmArquivo, x.dsTamanho, x.nmTipoArquivo});
    } catch (const std::exception &e) {
        // Override cursors are stacked: the wait cursor is removed for the message and set again,
        // so that the restore after the catch has one to remove on both paths.
        QGuiApplication::restoreOverrideCursor();
        Local->MSG_OK(net::TextoDaFalha(e, QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!")), true);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QGuiApplication::restoreOverrideCursor();
    btnIncluirAnexo->setText(QStringLiteral("Anexar"));
    btnIncluirAnexo->setEnabled(true);
    btnExcluirAnexo->setEnabled(true);
}

// Finds the attachment by its row number. An id above 0 marks a file already stored with the
// request, whose deletion is postponed; any other file is deleted from storage immediately.
void TfrmCadSolicitacaoCPD::excluiAnexo()
{
    if (m_arquivos && m_arquivos->EmProcesso()) {
        Local->MSG_OK(TArquivosSolicitacao::MensagemEmProcesso(), true);
        return;
    }
    QTreeWidgetItem *it = lvAnexoArquivo->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o anexo que deseja excluir!"));
        lvAnexoArquivo->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir o anexo selecionado?")) != mrYes)
        return;
    const int i = lvAnexoArquivo->indexOfTopLevelItem(it);
    Dados = Coleta();
    // indexOfTopLevelItem gives -1 for an item that is not top level; an index outside the
    // collected list is ignored too.
    if (i < 0 || i >= Dados.anexos.arquivos.size())
        return;
    const AnexoArquivo a = Dados.anexos.arquivos.at(i);
    try {
        if (a.idAnexoArquivo > 0) {
            // A stored file: its row goes with the save, its object after the commit.
            Arquivos().AdiaExclusao(a.dsCaminho);
            // Reached only if AdiaExclusao did not throw, so a failed call does not mark the row
            // for removal.
            Dados.anexos.removidos.append(a.idAnexoArquivo);
        } else {
            Arquivos().Exclui(a.dsCaminho);
        }
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()), true);
        // Leaves before the removal below, so after a failure the attachment is still listed in
        // both places.
        return;
    }
    // Both removals use the same position: taking out 1 of 0, 1, 2 moves the old 2 to 1 in Dados
    // and in the list. Deleting the item also takes it out of the tree.
    Dados.anexos.arquivos.removeAt(i);
    delete it;
}

void TfrmCadSolicitacaoCPD::aposGravar(GravadorSolicitacao &g)
{
    // Set before anything else, so that a failure in the steps below cannot make FormClose or the
    // destructor discard files the saved request refers to.
    m_gravado = true;
    // Failures from here on are gathered and told in one message; they do not undo the save.
    QStringList falhas = g.ExecutaAposCommit();
    if (m_arquivos) {
        const QStringList f = m_arquivos->ConcluiGravacao();
        if (!f.isEmpty())
            falhas << QStringLiteral("Arquivos não excluídos do armazenamento:") << f;
    }
    if (!falhas.isEmpty())
        Local->MSG_OK(QStringLiteral("ERRO") + QLatin1Char('\n') + falhas.join(QLatin1Char('\n')));
}
