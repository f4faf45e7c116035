#pragma once
#include "core/frmSimples.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace cashdesk {

// The common layout of the two link screens: an optical-shop entry, an entry of this system, the
// association button and the links made.
class TfrmAssociacaoLentavia : public TfrmSimples {
    Q_OBJECT
public:
    QComboBox *cmbLentavia, *cmbQuorvane;
    QPushButton *btnAssociar;
    QTreeWidget *lista;
    void btnAssociarClick();

protected:
    TfrmAssociacaoLentavia(const QString &nome, const QString &titulo, const QString &instrucao, const char *nomeLista,
                           QWidget *parent);
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    virtual QString SqlLentavia() const = 0;    // id, text
    virtual QString SqlQuorvane() const = 0;    // id, text
    virtual QString SqlLista() const = 0;       // key, optical text, this system's text
    virtual QString MensagemSemSelecao() const = 0;
    virtual void Associa(int idQuorvane, int idLentavia) = 0;
    void MontaLista();
};

// "Associar Usuários da Lentavia ao Usuário do Quorvane".
class TfrmCadUsuarioLentaviaQuorvane : public TfrmAssociacaoLentavia {
    Q_OBJECT
public:
    explicit TfrmCadUsuarioLentaviaQuorvane(QWidget *parent = nullptr);
    QTreeWidget *lstUsuarios;
    int idUsuarioLentavia = 0, idUsuarioQuorvane = 0;

protected:
    QString SqlLentavia() const override;
    QString SqlQuorvane() const override;
    QString SqlLista() const override;
    QString MensagemSemSelecao() const override;
    void Associa(int idQuorvane, int idLentavia) override;
};

// "Associar Filial da Lentavia à Filial do Quorvane".
class TfrmCadFilialLentaviaQuorvane : public TfrmAssociacaoLentavia {
    Q_OBJECT
public:
    explicit TfrmCadFilialLentaviaQuorvane(QWidget *parent = nullptr);
    QTreeWidget *lvFiliais;
    int idFilialLentavia = 0, idFilialQuorvane = 0;

protected:
    QString SqlLentavia() const override;
    QString SqlQuorvane() const override;
    QString SqlLista() const override;
    QString MensagemSemSelecao() const override;
    void Associa(int idQuorvane, int idLentavia) override;
};

} // namespace cashdesk
